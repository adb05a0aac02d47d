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

}  // namespace
}  // namespace quillmere
