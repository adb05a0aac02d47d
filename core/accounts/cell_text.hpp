#pragma once

#include <optional>
#include <string>
#include <string_view>

// How workbook cells become texts; shared by the .xlsx and .xls readers.
namespace quillmere {

// A whole number as plain digits (13800138000, 1e20 -> "100000000000000000000"); any other
// number as its shortest round-trip digits, fixed for decimal exponents -4..15 and
// scientific ("1e-05") otherwise.
std::string number_cell_text(double value);

// A date/time serial number as "YYYY-MM-DD HH:MM:SS", in the 1900 system (with its phantom
// 1900-02-29) or the 1904 system, rounded to the nearest second; a time that rounds past the
// last second of 9999-12-31 stays there. Serials outside 0..9999-12-31 fall back to
// number_cell_text.
std::string date_cell_text(double serial, bool date1904);

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (negative before).
long long days_from_civil(long long year, unsigned month, unsigned day);

// A date given as days from 1970-01-01 and a time of day in seconds, as "YYYY-MM-DD HH:MM:SS",
// rounded to the second as date_cell_text rounds (a time that rounds up to 24:00:00 is the
// next day's midnight). For dates that have no serial number.
std::string calendar_text(long long days, double seconds);

// The serial number of a date (days from 1970-01-01) and a time of day (seconds) in a
// workbook's date system, or nothing before its first day or after 9999-12-31.
std::optional<double> date_serial(long long days, double seconds, bool date1904);

// Whether a number has more significant digits than a spreadsheet stores (15), counting the
// digits of number_cell_text without leading zeros.
bool exceeds_spreadsheet_precision(double value);

// Whether a built-in number format id is a date or time format (14-22, 27-36, 45-47, 50-58).
bool is_builtin_date_format(int id);

// Whether a custom number format code shows a date or time: its first section holds a date or
// time letter outside quoted text, escapes and [colour]/[$-locale] brackets ([h], [mm], [ss]
// elapsed-time brackets count as time).
bool is_date_format_code(std::string_view code);

}  // namespace quillmere
