#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/accounts/load_error.hpp"
#include "core/accounts/xlsx/xlsx_reader.hpp"

// Seed with the reader's fixtures: tests/core/accounts/xlsx/fixtures.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto list = quillmere::read_xlsx_bytes(bytes, "fuzz.xlsx");
        if (list.accounts.size() > list.raw_count) __builtin_trap();
    } catch (const quillmere::load_error&) {
    }
    return 0;
}
