#include "core/accounts/xlsx/cell_reference.hpp"

#include <charconv>

#include "core/accounts/xlsx/workbook_limits.hpp"

namespace quillmere::xlsx {

std::optional<std::size_t> parse_column(std::string_view reference) {
    std::size_t column = 0;
    std::size_t letters = 0;
    for (const char c : reference) {
        char upper = c;
        if (c >= 'a' && c <= 'z') upper = static_cast<char>(c - 'a' + 'A');
        if (upper < 'A' || upper > 'Z') break;
        column = column * 26 + static_cast<std::size_t>(upper - 'A' + 1);
        if (column > max_sheet_columns) return std::nullopt;
        ++letters;
    }
    if (letters == 0) return std::nullopt;
    for (const char c : reference.substr(letters)) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return column - 1;
}

std::optional<std::size_t> parse_last_row(std::string_view reference) {
    const auto digits = reference.find_first_of("0123456789");
    if (digits == std::string_view::npos || !parse_column(reference)) return std::nullopt;
    return parse_row_number(reference.substr(digits));
}

std::optional<std::size_t> parse_row_number(std::string_view text) {
    std::size_t row = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), row);
    if (ec != std::errc() || ptr != text.data() + text.size() || row == 0 || row > max_sheet_rows) {
        return std::nullopt;
    }
    return row;
}

}  // namespace quillmere::xlsx
