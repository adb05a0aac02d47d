#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/accounts/cell_text.hpp"

#include "core/accounts/xlsx/cell_reference.hpp"
#include "core/accounts/xlsx/cell_values.hpp"
#include "core/accounts/xlsx/part_names.hpp"
#include "core/accounts/xlsx/rich_text.hpp"

namespace quillmere::xlsx {
namespace {

TEST(resolve_target, relative_to_the_source_folder_unless_absolute) {
    EXPECT_EQ(resolve_target("xl/workbook.xml", "worksheets/sheet1.xml"),
              "xl/worksheets/sheet1.xml");
    EXPECT_EQ(resolve_target("xl/workbook.xml", "/xl/worksheets/sheet1.xml"),
              "xl/worksheets/sheet1.xml");
    EXPECT_EQ(resolve_target("xl/workbook.xml", "./a/../b/./s.xml"), "xl/b/s.xml");
    EXPECT_EQ(resolve_target("xl/workbook.xml", "../../../x.xml"), "x.xml");
    EXPECT_EQ(resolve_target("xl/workbook.xml", "sheets\\s.xml"), "xl/sheets/s.xml");
    EXPECT_EQ(resolve_target("", "xl/workbook.xml"), "xl/workbook.xml");
}

TEST(relationships_part, sits_in_the_rels_folder_beside_its_part) {
    EXPECT_EQ(relationships_part(""), "_rels/.rels");
    EXPECT_EQ(relationships_part("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
    EXPECT_EQ(relationships_part("book.xml"), "_rels/book.xml.rels");
}

TEST(decode_escapes, utf16_code_units_between_underscores) {
    const auto decoded = [](std::string text) {
        decode_escapes(text);
        return text;
    };
    EXPECT_EQ(decoded("A_x0042_C"), "ABC");
    EXPECT_EQ(decoded("_x005f_x0041_"), "_x0041_");
    EXPECT_EQ(decoded("_x4E2D__x6587_"), "中文");
    EXPECT_EQ(decoded("_xD83D__xDE00_"), "\xF0\x9F\x98\x80");
    // not escapes, or lone surrogates: left as written
    EXPECT_EQ(decoded("_x12_ _xGGGG_ _X0041_ _xD83D_ _xDE00_"),
              "_x12_ _xGGGG_ _X0041_ _xD83D_ _xDE00_");
}

TEST(iso_date_text, as_the_number_of_the_same_serial_under_a_date_format) {
    struct iso_case {
        const char* iso;
        bool date1904;
        std::string text;
    };
    for (const auto& [iso, date1904, text] :
         std::vector<iso_case>{{"2024-03-05", false, "2024-03-05 00:00:00"},
                               {"2024-03-05T07:08", false, "2024-03-05 07:08:00"},
                               {"2024-03-05T07:08:09.999+08:00", false, "2024-03-05 07:08:10"},
                               {"2024-03-05T07:08:05.4999999999999Z", false, "2024-03-05 07:08:05"},
                               {"2024-03-05T23:59:59.9999999999", false, "2024-03-06 00:00:00"},
                               {"2024-03-05", true, "2024-03-05 00:00:00"},
                               {"12:00:00", false, "1899-12-31 12:00:00"},
                               {"12:00:00", true, "1904-01-01 12:00:00"},
                               {"T07:08Z", false, "1899-12-31 07:08:00"},
                               {"02:39:59.99904000000037125", false, "1899-12-31 02:40:00"},
                               {"PT0H11M0.000S", false, "1899-12-31 00:11:00"},
                               {"P1DT12H", false, "1900-01-01 12:00:00"},
                               {"P0Y0M2D", false, "1900-01-02 00:00:00"},
                               {"-PT30M", false, number_cell_text(-30.0 / 1440)},
                               {"1900-02-29", false, "1900-02-29 00:00:00"},
                               {"2024-03-05T24:00:00", false, "2024-03-06 00:00:00"},
                               {"2016-12-31T23:59:60Z", false, "2017-01-01 00:00:00"},
                               {"1850-06-01T23:59:59.6", false, "1850-06-02 00:00:00"},
                               {" 2024-03-05\n", false, "2024-03-05 00:00:00"}}) {
        EXPECT_EQ(iso_date_text(iso, date1904), text) << iso;
    }
    EXPECT_EQ(iso_date_text("2024-03-05T07:08:05.999", false),
              date_cell_text(45356 + (7 * 3600 + 8 * 60 + 5.999) / 86400, false));
    for (const char* bad : {"",
                            "2024-3-5",
                            "2024-13-01",
                            "2024-02-30",
                            "2024-03-05T25:00",
                            "2024-03-05 07:08",
                            "2024-03-05T07:08:09.",
                            "2024-03-05Z1",
                            "12:60",
                            "24:00:01",
                            "12:00:61",
                            "T12",
                            "P",
                            "PT",
                            "P1Y",
                            "P1M",
                            "PT1D",
                            "P-1D",
                            "P1.5",
                            "tomorrow"}) {
        EXPECT_EQ(iso_date_text(bad, false), std::nullopt) << bad;
    }
    EXPECT_EQ(iso_date_text("1900-02-29", true), std::nullopt);
}

TEST(parse_number, values_between_xml_white_space) {
    EXPECT_EQ(parse_number(" 5 "), 5.0);
    EXPECT_EQ(parse_number("\n1E+20\t"), 1e20);
    EXPECT_EQ(parse_number("  "), std::nullopt);
    EXPECT_EQ(parse_number("5 5"), std::nullopt);
    EXPECT_EQ(parse_index(" 3\r\n"), 3u);
    EXPECT_EQ(boolean_text(" true "), "TRUE");
}

TEST(parse_column, letters_of_a_reference_up_to_the_last_column) {
    EXPECT_EQ(parse_column("A1"), 0u);
    EXPECT_EQ(parse_column("AB12"), 27u);
    EXPECT_EQ(parse_column("XFD1048576"), 16383u);
    EXPECT_EQ(parse_column("XFE1"), std::nullopt);
    EXPECT_EQ(parse_column("12"), std::nullopt);
    EXPECT_EQ(parse_column("A1B"), std::nullopt);
}

}  // namespace
}  // namespace quillmere::xlsx
