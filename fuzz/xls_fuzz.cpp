#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/accounts/load_error.hpp"
#include "core/accounts/sheet_choice.hpp"
#include "core/accounts/xls/xls_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first worksheet, then each other sheet and another column as the operator may pick
    // them: every sheet goes through the same cell rules.
    std::size_t sheets = 1;
    for (std::size_t sheet = 0; sheet < sheets && sheet < 8; ++sheet) {
        quillmere::load_options options;
        if (sheet > 0) options.sheet = sheet;
        try {
            const auto list = quillmere::read_xls_bytes(bytes, "fuzz.xls", options);
            if (list.accounts.size() > list.raw_count) __builtin_trap();
            if (list.sheet >= list.sheets.size() && !list.sheets.empty()) __builtin_trap();
            sheets = list.sheets.size();
            options.column = list.columns.size() - 1;
            quillmere::read_xls_bytes(bytes, "fuzz.xls", options);
        } catch (const quillmere::empty_first_sheet_error& e) {
            sheets = e.sheets.size();
        } catch (const quillmere::load_error&) {
        }
    }
    return 0;
}
