#include "core/accounts/cell_text.hpp"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(number_cell_text, whole_numbers_are_plain_digits) {
    EXPECT_EQ(number_cell_text(13800138000.0), "13800138000");
    EXPECT_EQ(number_cell_text(1e20), "100000000000000000000");
    EXPECT_EQ(number_cell_text(-42.0), "-42");
    EXPECT_EQ(number_cell_text(-0.0), "0");
    EXPECT_EQ(number_cell_text(0.0), "0");
}

TEST(number_cell_text, more_than_15_digits_read_as_a_spreadsheet_shows_them) {
    struct shown {
        double value;
        const char* text;
    };
    for (const shown& c : {
             shown{622848012345677952.0, "622848012345678000"},  // typed 622848012345678012
             shown{-622848012345677952.0, "-622848012345678000"},
             shown{1234567890123455.0, "1234567890123460"},  // a tie rounds up, as displayed
             shown{1234567890123444.0, "1234567890123440"},
             shown{999999999999999999.0, "1000000000000000000"},  // the carry adds a digit
             shown{123456789012345.0, "123456789012345"},
         }) {
        EXPECT_EQ(number_cell_text(c.value), c.text) << c.text;
    }
}

TEST(number_cell_text, other_numbers_are_shortest_round_trip) {
    EXPECT_EQ(number_cell_text(0.1), "0.1");
    EXPECT_EQ(number_cell_text(123.5), "123.5");
    EXPECT_EQ(number_cell_text(0.0001), "0.0001");
    EXPECT_EQ(number_cell_text(0.00001), "1e-05");
    EXPECT_EQ(number_cell_text(1.5e-7), "1.5e-07");
    EXPECT_EQ(number_cell_text(1234567890123.25), "1234567890123.25");
}

TEST(date_cell_text, both_date_systems) {
    EXPECT_EQ(date_cell_text(45292.0, false), "2024-01-01 00:00:00");
    EXPECT_EQ(date_cell_text(45292.5, false), "2024-01-01 12:00:00");
    EXPECT_EQ(date_cell_text(43830.0, true), "2024-01-01 00:00:00");
    EXPECT_EQ(date_cell_text(1.0, false), "1900-01-01 00:00:00");
    EXPECT_EQ(date_cell_text(60.0, false), "1900-02-29 00:00:00");
    EXPECT_EQ(date_cell_text(61.0, false), "1900-03-01 00:00:00");
    EXPECT_EQ(date_cell_text(0.75, false).substr(11), "18:00:00");
    EXPECT_EQ(date_cell_text(45292.99999999, false), "2024-01-02 00:00:00");
    EXPECT_EQ(date_cell_text(-1.0, false), "-1");
    // within the last second of the last day there is, rounding does not make a year 10000
    EXPECT_EQ(date_cell_text(2958465.9999999, false), "9999-12-31 23:59:59");
    EXPECT_EQ(date_cell_text(2958466.0, false), "2958466");
}

TEST(date_serial, inverts_date_cell_text_in_both_systems) {
    EXPECT_EQ(date_serial(days_from_civil(2024, 1, 1), 43200, false), 45292.5);
    EXPECT_EQ(date_serial(days_from_civil(2024, 1, 1), 0, true), 43830.0);
    EXPECT_EQ(date_serial(days_from_civil(1900, 1, 1), 0, false), 1.0);
    EXPECT_EQ(date_serial(days_from_civil(1900, 2, 28), 0, false), 59.0);
    EXPECT_EQ(date_serial(days_from_civil(1900, 3, 1), 0, false), 61.0);
    EXPECT_EQ(date_serial(days_from_civil(1899, 12, 30), 0, false), std::nullopt);
    EXPECT_EQ(date_serial(days_from_civil(1903, 12, 31), 0, true), std::nullopt);
    EXPECT_EQ(date_serial(days_from_civil(9999, 12, 31), 0, false), 2958465.0);
}

TEST(calendar_text, dates_without_a_serial_round_like_serials) {
    EXPECT_EQ(calendar_text(days_from_civil(1850, 2, 28), 86399.5), "1850-03-01 00:00:00");
    EXPECT_EQ(calendar_text(days_from_civil(1600, 2, 29), 3661.2), "1600-02-29 01:01:01");
    EXPECT_EQ(calendar_text(days_from_civil(1, 1, 1), 0), "0001-01-01 00:00:00");
}

TEST(cell_text, spreadsheet_precision) {
    EXPECT_FALSE(exceeds_spreadsheet_precision(13800138000.0));
    EXPECT_FALSE(exceeds_spreadsheet_precision(123456789012345.0));
    EXPECT_TRUE(exceeds_spreadsheet_precision(6222021234567890.0));
    EXPECT_TRUE(exceeds_spreadsheet_precision(110101199001011234.0));
    EXPECT_FALSE(exceeds_spreadsheet_precision(0.5));
}

TEST(cell_text, date_formats) {
    for (int id : {14, 22, 27, 36, 45, 47, 50, 58}) EXPECT_TRUE(is_builtin_date_format(id)) << id;
    for (int id : {0, 1, 2, 13, 23, 26, 37, 44, 48, 49, 59})
        EXPECT_FALSE(is_builtin_date_format(id)) << id;
    EXPECT_TRUE(is_date_format_code("yyyy/m/d"));
    EXPECT_TRUE(is_date_format_code("yyyy\"年\"m\"月\"d\"日\""));
    EXPECT_TRUE(is_date_format_code("[$-804]hh:mm:ss"));
    EXPECT_TRUE(is_date_format_code("[h]:mm"));
    EXPECT_TRUE(is_date_format_code("[Red]mm-dd;@"));
    EXPECT_FALSE(is_date_format_code("General"));
    EXPECT_FALSE(is_date_format_code("0.00E+00"));
    EXPECT_FALSE(is_date_format_code("#,##0.00;[Red]-#,##0.00"));
    EXPECT_FALSE(is_date_format_code("\"day\" 0"));
    EXPECT_FALSE(is_date_format_code("0_);\\(0\\)"));
    EXPECT_FALSE(is_date_format_code("@"));
}

TEST(cell_text, number_formats_that_pad_with_zeros) {
    using shown = number_format::shown;
    struct code_case {
        const char* code;
        number_format format;
    };
    for (const code_case& c : {
             code_case{"0000000000", {shown::padded_digits, 10}},
             code_case{"\"ID\"0000000000", {shown::padded_digits, 10}},
             code_case{"\\N\\o000000", {shown::padded_digits, 6}},
             code_case{"[Red]0000;-0000", {shown::padded_digits, 4}},
             code_case{"0", {}},
             code_case{"0000.00", {}},
             code_case{"#,##0", {}},
             code_case{"0000\"号\"", {}},  // a literal after the digits is not plain digits
             code_case{"00E+00", {}},
             code_case{"@", {}},
             code_case{"yyyy/mm/dd", {shown::date, 0}},
         }) {
        EXPECT_EQ(number_format_of_code(c.code), c.format) << c.code;
    }
    EXPECT_EQ(builtin_number_format(14), (number_format{shown::date, 0}));
    EXPECT_EQ(builtin_number_format(1), number_format());

    const number_format ten{shown::padded_digits, 10};
    EXPECT_EQ(number_cell(5968828, ten, false).text, "0005968828");
    EXPECT_EQ(number_cell(-12, {shown::padded_digits, 4}, false).text, "-0012");
    EXPECT_EQ(number_cell(12345678901, ten, false).text, "12345678901");
    EXPECT_EQ(number_cell(12.5, ten, false).text, "12.5");  // a fraction is shown as it is
    const table_cell long_padded =
        number_cell(622848012345677952.0, {shown::padded_digits, 20}, false);
    EXPECT_EQ(long_padded.text, "00622848012345678000");
    EXPECT_TRUE(long_padded.imprecise_number);
    const table_cell date = number_cell(45292.0, {shown::date, 0}, false);
    EXPECT_EQ(date.text, "2024-01-01 00:00:00");
    EXPECT_FALSE(date.imprecise_number);
}

}  // namespace
}  // namespace quillmere
