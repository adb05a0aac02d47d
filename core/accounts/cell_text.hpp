#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/accounts/table.hpp"

// How workbook cells become texts; shared by the .xlsx and .xls readers.
namespace quillmere {

// A whole number as plain digits, as a spreadsheet shows it: its first 15 significant digits,
// rounded half up, then zeros (13800138000; 622848012345677952 -> "622848012345678000"; 1e20 ->
// "100000000000000000000"); any other number as its shortest round-trip digits, fixed for
// decimal exponents -4..15 and scientific ("1e-05") otherwise.
std::string number_cell_text(double value);

// What a cell's number format makes of the text of its number.
struct number_format {
    enum class shown : std::uint8_t {
        number,         // number_cell_text
        date,           // date_cell_text
        padded_digits,  // a format of zeros only ("0000000000", "\"ID\"0000000000"): at least
                        // `digits` digits, padded with zeros in front
    };
    shown as = shown::number;
    std::uint16_t digits = 0;

    friend bool operator==(const number_format&, const number_format&) = default;
};

// The format of a custom number format code: a date when is_date_format_code says so; padded
// digits when its first section is zeros and nothing else, after any literal text in quotes or
// escaped, [colour] and [$-locale] brackets in front of them; a plain number otherwise.
number_format number_format_of_code(std::string_view code);

// The format of a built-in number format id: a date for is_builtin_date_format, else a number.
number_format builtin_number_format(int id);

// A numeric cell of a worksheet as its number format shows it: a date's text; a whole number
// padded to the format's digits; any other number as number_cell_text gives it. Whether the
// number has more digits than a spreadsheet keeps is said of numbers, never of dates.
table_cell number_cell(double value, number_format format, bool date1904);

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
