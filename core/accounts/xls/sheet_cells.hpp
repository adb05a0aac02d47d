#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/xls/workbook_globals.hpp"

namespace quillmere::xls {

enum class cell_value : std::uint8_t { number, shared_string, own_string };

// One worksheet cell as its record gives it; its text is made later, only where it is needed.
struct sheet_cell {
    union {
        double number = 0;    // kind number
        std::uint32_t index;  // into the shared strings or the sheet's own strings
    };
    std::uint16_t row = 0;  // 0-based
    std::uint16_t column = 0;
    std::uint16_t style = 0;  // XF index
    cell_value kind = cell_value::number;
};

struct sheet_cells {
    std::vector<sheet_cell> cells;     // in the order of their records
    std::vector<std::string> strings;  // inline texts, formula results, booleans, error values
};

// The cells with a value in the worksheet's records (blank cells and formulas that give the
// empty text are left out). Throws xls_problem for damaged records, a column past the format's
// 256, or a formula whose string result is missing.
sheet_cells read_sheet_cells(std::string_view stream, const workbook_globals& globals,
                             const worksheet_entry& sheet);

}  // namespace quillmere::xls
