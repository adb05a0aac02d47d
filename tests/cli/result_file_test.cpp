#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/load_accounts.hpp"
#include "core/accounts/xlsx/workbook_layout.hpp"
#include "core/accounts/xlsx/workbook_zip.hpp"
#include "core/accounts/xlsx/xml_part_parser.hpp"
#include "tests/support/run_program.hpp"

namespace quillmere {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::read_whole;
using testing::run_program;
using testing::temp_dir;
using testing::utf8;
using testing::utf8_path;

constexpr std::uint64_t part_limit = 1 << 24;

// One cell of a worksheet as written: its type attribute, style index and text.
struct sheet_cell {
    std::string type;
    int style = 0;
    std::string text;
};

// The rows of the first worksheet, every cell kept, and whether its first row is frozen.
struct sheet_contents : xlsx::xml_handler {
    std::vector<std::vector<sheet_cell>> rows;
    bool heading_frozen = false;

    void start_element(std::string_view name, const char** attributes) override {
        const auto attribute = [&](std::string_view key) {
            const char* value = xlsx::find_attribute(attributes, key);
            return std::string(value ? value : "");
        };
        if (name == "row") rows.emplace_back();
        if (name == "c") {
            const std::string style = attribute("s");
            rows.back().push_back({attribute("t"), style.empty() ? 0 : std::stoi(style), ""});
        }
        in_text_ = name == "t";
        if (name == "pane") {
            heading_frozen = attribute("state") == "frozen" && attribute("ySplit") == "1";
        }
    }
    void end_element(std::string_view) override { in_text_ = false; }
    void character_data(std::string_view text) override {
        if (in_text_) rows.back().back().text.append(text);
    }

  private:
    bool in_text_ = false;
};

// What a cell style index stands for: its fill colour, whether its font is bold, its
// number format.
struct cell_style {
    std::string fill;
    bool bold = false;
    int number_format = 0;
};

struct workbook_styles : xlsx::xml_handler {
    std::vector<std::string> fills;
    std::vector<bool> bold_fonts;
    std::vector<std::array<int, 3>> cell_formats;  // fill, font, number format

    cell_style of(int index) const {
        const auto& [fill, font, number_format] = cell_formats.at(static_cast<std::size_t>(index));
        return {fills.at(fill), bold_fonts.at(font), number_format};
    }

    void start_element(std::string_view name, const char** attributes) override {
        const auto number = [&](std::string_view key) {
            const char* value = xlsx::find_attribute(attributes, key);
            return value ? std::atoi(value) : 0;
        };
        if (name == "cellXfs") in_cell_formats_ = true;
        if (name == "fill") fills.emplace_back();
        if (name == "fgColor") fills.back() = xlsx::find_attribute(attributes, "rgb");
        if (name == "font") bold_fonts.push_back(false);
        if (name == "b") bold_fonts.back() = true;
        if (name == "xf" && in_cell_formats_) {
            cell_formats.push_back({number("fillId"), number("fontId"), number("numFmtId")});
        }
    }
    void end_element(std::string_view name) override {
        if (name == "cellXfs") in_cell_formats_ = false;
    }

  private:
    bool in_cell_formats_ = false;
};

class cli_result_file : public ::testing::Test {
  protected:
    temp_dir dir;
    // A 20-digit account survives only as text; an inner quote and comma need CSV quoting.
    std::string database = utf8(dir.write("数据库.txt", "12345678901234567890\nAB12CD34\n"));
    std::string client = utf8(dir.write("客户.txt", "12345678901234567890\nAB12CD36\na\"b,c\n"));

    std::string result(std::string_view name) const { return utf8(dir.path() / utf8_path(name)); }
};

TEST_F(cli_result_file, csv_holds_the_view_under_a_heading_row) {
    const auto all =
        run_program(QUILLMERE_CLI, {"check", database, client, "--output", result("结果.csv")});
    EXPECT_EQ(all.exit_code, 0);
    EXPECT_EQ(all.out, "");
    EXPECT_THAT(all.err, EndsWith("正确：1    疑似错误：1    数据库无此账户：1\n"));
    const std::string heading =
        "\xEF\xBB\xBF数据库号码,客户提交号码,核对状态,错误类型,建议说明,最终修正号码\r\n";
    const std::string suspect =
        "AB12CD34,AB12CD36,疑似错误,错一位,与数据库号码高度相似,AB12CD34\r\n";
    EXPECT_EQ(
        read_whole(utf8_path(result("结果.csv"))),
        heading +
            "12345678901234567890,12345678901234567890,正确,,完全一致,12345678901234567890\r\n" +
            suspect + ",\"a\"\"b,c\",数据库无此账户,无法匹配,数据库中未找到可用匹配,\r\n");

    // Upper case is the same format; the filter chooses the rows.
    const auto filtered = run_program(QUILLMERE_CLI, {"check", database, client, "--output",
                                                      result("疑似.CSV"), "--filter", "疑似错误"});
    EXPECT_EQ(filtered.exit_code, 0);
    EXPECT_EQ(read_whole(utf8_path(result("疑似.CSV"))), heading + suspect);
}

TEST_F(cli_result_file, xlsx_reads_back_cell_for_cell) {
    const auto run =
        run_program(QUILLMERE_CLI, {"check", database, client, "--output", result("结果.xlsx")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, EndsWith("数据库无此账户：1\n"));

    // The program's own import takes the first account column back, every digit kept.
    const account_list imported = load_accounts(utf8_path(result("结果.xlsx")));
    ASSERT_TRUE(imported.column.has_value());
    EXPECT_EQ(imported.column->header, "数据库号码");
    EXPECT_EQ(imported.raw_count, 3u);
    EXPECT_THAT(imported.accounts, ElementsAre("12345678901234567890", "AB12CD34"));
    EXPECT_EQ(imported.imprecise.count, 0u);

    const auto zip = xlsx::workbook_zip::open_file(utf8_path(result("结果.xlsx")));
    const xlsx::workbook_layout layout = xlsx::find_workbook_layout(zip);
    sheet_contents sheet;
    xlsx::parse_part(zip, layout.sheet_part, part_limit, sheet);
    workbook_styles styles;
    ASSERT_TRUE(layout.styles_part.has_value());
    xlsx::parse_part(zip, *layout.styles_part, part_limit, styles);

    EXPECT_TRUE(sheet.heading_frozen);
    const std::vector<std::pair<std::string, std::array<std::string, 6>>> expected{
        {"", {"数据库号码", "客户提交号码", "核对状态", "错误类型", "建议说明", "最终修正号码"}},
        {"FFD9F7D9",
         {"12345678901234567890", "12345678901234567890", "正确", "", "完全一致",
          "12345678901234567890"}},
        {"FFFFF4CC",
         {"AB12CD34", "AB12CD36", "疑似错误", "错一位", "与数据库号码高度相似", "AB12CD34"}},
        {"FFFFD6D6", {"", "a\"b,c", "数据库无此账户", "无法匹配", "数据库中未找到可用匹配", ""}}};
    ASSERT_EQ(sheet.rows.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const auto& [fill, texts] = expected[r];
        ASSERT_EQ(sheet.rows[r].size(), 6u) << "row " << r + 1;
        for (std::size_t c = 0; c < 6; ++c) {
            const sheet_cell& cell = sheet.rows[r][c];
            EXPECT_EQ(cell.text, texts[c]) << "row " << r + 1 << " column " << c + 1;
            // Text cells only: a blank one is an empty cell that keeps the row's colour.
            EXPECT_EQ(cell.type, texts[c].empty() ? "" : "inlineStr");
            const cell_style style = styles.of(cell.style);
            EXPECT_EQ(style.fill, fill);
            EXPECT_EQ(style.bold, r == 0);
            EXPECT_EQ(style.number_format, 49) << "the text format @";
        }
    }
}

TEST_F(cli_result_file, a_folder_and_file_named_in_chinese_hold_the_result) {
    std::filesystem::create_directory(dir.path() / u8"目录");
    for (const std::string name : {"目录/结果.xlsx", "目录/结果.csv"}) {
        const auto run =
            run_program(QUILLMERE_CLI, {"check", database, client, "--output", result(name)});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_THAT(load_accounts(utf8_path(result(name))).accounts,
                    ElementsAre("12345678901234567890", "AB12CD34"))
            << name;
    }
}

TEST_F(cli_result_file, an_existing_file_is_replaced_only_by_a_complete_one) {
    const std::string target = result("结果.xlsx");
    dir.write("结果.xlsx", "old");
    const auto files_in_folder = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(utf8(entry.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = files_in_folder();

    // A workbook cell holds at most 32,767 characters: refused, and nothing is left behind.
    const std::string long_account(32768, '7');
    const std::string long_list = utf8(dir.write("长.txt", long_account + "\n"));
    const auto too_long =
        run_program(QUILLMERE_CLI, {"check", long_list, long_list, "--output", target});
    EXPECT_EQ(too_long.exit_code, 1);
    EXPECT_EQ(too_long.out, "");
    EXPECT_EQ(too_long.err,
              "写出结果失败：工作表第 2 行的数据库号码有 32768 个字符，超过 XLSX 单元格的上限 "
              "32767 个；请改用 .csv 文件\n");
    EXPECT_EQ(read_whole(utf8_path(target)), "old");
    auto expected_files = before;
    expected_files.push_back("长.txt");
    std::sort(expected_files.begin(), expected_files.end());
    EXPECT_EQ(files_in_folder(), expected_files);

    const auto done = run_program(QUILLMERE_CLI, {"check", database, client, "--output", target});
    EXPECT_EQ(done.exit_code, 0);
    EXPECT_EQ(read_whole(utf8_path(target)).substr(0, 2), "PK");
    EXPECT_EQ(files_in_folder(), expected_files);
}

TEST_F(cli_result_file, an_unwritable_place_fails_before_the_check) {
    std::filesystem::create_directory(dir.path() / u8"文件夹.csv");
    const struct {
        std::string target;
        std::string reason;
    } cases[]{{result("无/结果.csv"), "文件夹不存在"},
              {database + "/结果.csv", "文件夹不存在"},
              {result("文件夹.csv"), "这是一个文件夹"}};
    for (const auto& c : cases) {
        const auto run =
            run_program(QUILLMERE_CLI, {"check", database, client, "--output", c.target});
        EXPECT_EQ(run.exit_code, 1) << c.target;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "写出结果失败：无法写入“" + c.target + "”：" + c.reason + "\n");
    }
}

TEST_F(cli_result_file, usage_errors) {
    for (const std::string name : {"结果.txt", "结果", "结果.xlsx.bak"}) {
        const auto run =
            run_program(QUILLMERE_CLI, {"check", database, client, "--output", result(name)});
        EXPECT_EQ(run.exit_code, 2) << name;
        EXPECT_THAT(run.err, HasSubstr(".xlsx or .csv"));
        EXPECT_FALSE(std::filesystem::exists(utf8_path(result(name))));
    }
    // The table replaces the printed text; asking for both is a mistake.
    EXPECT_EQ(run_program(QUILLMERE_CLI, {"check", database, client, "--output", result("r.csv"),
                                          "--text", "final"})
                  .exit_code,
              2);
}

}  // namespace
}  // namespace quillmere
