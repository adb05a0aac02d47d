#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/csv_reader.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/pasted_list.hpp"

namespace {

struct row_shape {
    std::size_t fields;
    std::size_t line;
    std::string first;
    bool operator==(const row_shape&) const = default;
};

// The rows of `text` keeping `keep` fields each, up to the first error.
std::vector<row_shape> shapes(std::string_view text, std::size_t keep, bool& failed) {
    std::vector<row_shape> out;
    failed = false;
    try {
        quillmere::csv_rows rows(text);
        while (rows.next(keep)) {
            out.push_back({rows.field_count(), rows.line(), std::string(rows.fields().at(0))});
        }
    } catch (const quillmere::load_error&) {
        failed = true;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto list = quillmere::read_csv_list(bytes, "fuzz.csv");
        if (list.accounts.size() > list.raw_count) __builtin_trap();
    } catch (const quillmere::load_error&) {
    }
    // The same text pasted, its commas turned into the tabs of copied cells.
    std::string pasted(bytes);
    for (char& c : pasted) {
        if (c == ',') c = '\t';
    }
    try {
        const auto list = quillmere::read_pasted_list(pasted);
        if (list.accounts.size() > list.raw_count) __builtin_trap();
    } catch (const quillmere::load_error&) {
    }
    // Passing over fields that are not kept finds the same rows as keeping them all (only kept
    // fields are held to their length).
    if (size > quillmere::max_csv_field_bytes) return 0;
    bool failed_all = false;
    bool failed_one = false;
    if (shapes(bytes, quillmere::max_csv_columns, failed_all) != shapes(bytes, 1, failed_one) ||
        failed_all != failed_one) {
        __builtin_trap();
    }
    return 0;
}
