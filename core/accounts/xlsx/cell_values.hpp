#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/accounts/cell_text.hpp"
#include "core/accounts/table.hpp"

// What the raw value of a worksheet cell (the text of its <v> element) means for each cell type.
namespace quillmere::xlsx {

// The t attribute of a cell.
enum class cell_kind {
    number,          // n, or no t: a number, shown as a date when its style is a date format
    shared_string,   // s: an index into the shared strings
    formula_string,  // str: the cached text result of a formula
    inline_string,   // inlineStr: the text is in the cell's <is> element
    boolean,         // b: 0 or 1
    error,           // e: an error value such as #N/A
    date,            // d: an ISO 8601 date and time
};

// Nothing for a type that no spreadsheet writes.
std::optional<cell_kind> parse_cell_kind(const char* t);

// The values below may stand between XML white space, as XML Schema allows.

// A number in the form of XML Schema's double, read with std::from_chars.
std::optional<double> parse_number(std::string_view text);

// The text of a numeric cell (cell_kind::number) from its raw value, as its number format
// shows it (quillmere::number_cell), noting whether it has more digits than a spreadsheet
// keeps. False, with `cell` unchanged, for a raw value that is no number.
bool number_cell(std::string_view raw, number_format format, bool date1904, table_cell& cell);

// A shared string index (decimal digits).
std::optional<std::size_t> parse_index(std::string_view text);

// "TRUE" for 1 or true, "FALSE" for 0 or false.
std::optional<std::string> boolean_text(std::string_view text);

// The text of an ISO 8601 date, date-time, time of day or duration as a date-formatted number
// holding the same serial shows it (date_cell_text): a date-time is its day's serial plus the
// fraction of the day, a time ("12:00:00", "T02:39:59.999") or a duration ("PT0H11M0.000S")
// that fraction or number of days alone, rounded to the second the same way. The time zone is
// dropped: the cell shows the wall-clock time as written. A date outside the serials of the
// workbook's date system (before 1900, say) is shown as written, rounded to the second.
std::optional<std::string> iso_date_text(std::string_view text, bool date1904);

}  // namespace quillmere::xlsx
