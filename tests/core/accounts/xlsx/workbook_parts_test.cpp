#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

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

TEST(iso_date_text, date_and_time_as_date_cells_show_them) {
    EXPECT_EQ(iso_date_text("2024-03-05"), "2024-03-05 00:00:00");
    EXPECT_EQ(iso_date_text("2024-03-05T07:08"), "2024-03-05 07:08:00");
    EXPECT_EQ(iso_date_text("2024-03-05T07:08:09.999+08:00"), "2024-03-05 07:08:09");
    for (const char* bad : {"", "2024-3-5", "2024-13-01", "2024-03-05T25:00", "2024-03-05 07:08",
                            "2024-03-05T07:08:09.", "2024-03-05Z1"}) {
        EXPECT_EQ(iso_date_text(bad), std::nullopt) << bad;
    }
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
