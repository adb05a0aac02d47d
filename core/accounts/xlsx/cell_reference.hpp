#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillmere::xlsx {

// The 0-based column of a cell reference such as "AB12" (the row digits are not needed: the
// row element gives the row). Nothing when the letters are missing or name a column past
// max_sheet_columns.
std::optional<std::size_t> parse_column(std::string_view reference);

// The row of a cell reference ("AB12" -> 12) from 1 to max_sheet_rows, or nothing.
std::optional<std::size_t> parse_last_row(std::string_view reference);

// A 1-based row number from 1 to max_sheet_rows, or nothing.
std::optional<std::size_t> parse_row_number(std::string_view text);

}  // namespace quillmere::xlsx
