/*
 * Runs the command line's check with --output and holds the CSV or XLSX file it leaves against
 * exact bytes, cell texts and styles, or the accounts loaded back from it. A fixture gives each
 * test its own folder object with a small database and client list, and tests add further lists
 * where they need them. For workbooks, the ZIP and XML readers feed two handlers, one gathering
 * cells and one gathering styles; a cell's style index joins the two. Other tests cover refusals
 * and failures: exit code 2 for wrong arguments, 1 for a result that could not be written, with an
 * old file's contents still in place.
 */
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

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "core/accounts/csv_reader.hpp"
#include "core/accounts/load_accounts.hpp"
#include "core/accounts/normalize_account.hpp"
#include "core/accounts/xlsx/rich_text.hpp"
#include "core/accounts/xlsx/shared_strings.hpp"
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
using ::testing::StartsWith;
using testing::temp_dir;

// 16,777,216, the one limit given to parse_part and read_shared_strings alike, so sheet, styles
// and shared strings are read under the same bound.
constexpr std::uint64_t part_limit = 1 << 24;

// One cell of a worksheet as written: its type attribute, style index and text.
struct sheet_cell {
    // Empty when the cell has no type attribute. It stays "s" after read_sheet has replaced the
    // index in the text, so a test can still tell shared cells from inline ones.
    std::string type;
    int style = 0;
    std::string text;
};

// The rows of the first worksheet, every cell kept, and whether its first row is frozen.
struct sheet_contents : xlsx::xml_handler {
    // Rows and cells stand in document order and cell references are not looked at, so a position
    // equals a column only if the writer leaves no cell out. The tests check the row lengths or
    // allow for short rows.
    std::vector<std::vector<sheet_cell>> rows;
    bool heading_frozen = false;

    // Relies on the nesting of a worksheet: a cell opens inside a row, and its text inside the
    // cell, so back() always means the element being read.
    void start_element(std::string_view name, const char** attributes) override {
        const auto attribute = [&](std::string_view key) {
            const char* value = xlsx::find_attribute(attributes, key);
            return std::string(value ? value : "");
        };
        if (name == "row") rows.emplace_back();
        if (name == "c") {
            // A cell without a style attribute has format 0, the default of the workbook format.
            // An empty string must not reach std::stoi, which would throw.
            const std::string style = attribute("s");
            rows.back().push_back({attribute("t"), style.empty() ? 0 : std::stoi(style), ""});
        }
        // Inline strings keep their text in t, while shared indexes and plain values keep it in v.
        // Each opening element sets the flag anew, so the text of other elements is not taken in.
        in_text_ = name == "t" || name == "v";
        if (name == "pane") {
            // Exactly one row must be frozen: a split that is not frozen, or one of two rows,
            // leaves this false.
            heading_frozen = attribute("state") == "frozen" && attribute("ySplit") == "1";
        }
    }
    void end_element(std::string_view) override { in_text_ = false; }
    void character_data(std::string_view text) override {
        // Appends because an XML parser may deliver one text in several calls, for instance around
        // an entity such as &amp;. Assigning would keep only the last part.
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

// Collects the style tables by position. A cell's index picks an entry of cell_formats, whose
// first two numbers pick a fill and a font; nothing is resolved until of() is called, so the order
// of the tables in the part does not matter.
struct workbook_styles : xlsx::xml_handler {
    std::vector<std::string> fills;
    std::vector<bool> bold_fonts;
    std::vector<std::array<int, 3>> cell_formats;  // fill, font, number format

    // Call it after the whole styles part is parsed. Each lookup uses at(), so an index that
    // points outside its table throws std::out_of_range and fails the test instead of reading past
    // the end; a negative index becomes a huge one and throws too.
    cell_style of(int index) const {
        const auto& [fill, font, number_format] = cell_formats.at(static_cast<std::size_t>(index));
        return {fills.at(fill), bold_fonts.at(font), number_format};
    }

    void start_element(std::string_view name, const char** attributes) override {
        const auto number = [&](std::string_view key) {
            const char* value = xlsx::find_attribute(attributes, key);
            return value ? std::atoi(value) : 0;
        };
        // The styles part also has xf elements under cellStyleXfs. A cell's s attribute counts
        // only those under cellXfs, so taking in the others would shift each index.
        if (name == "cellXfs") in_cell_formats_ = true;
        // A fill gets its entry even if it has no colour, because fillId counts all of them. Such
        // an entry stays empty, which is what the heading row is expected to have.
        if (name == "fill") fills.emplace_back();
        if (name == "fgColor") fills.back() = xlsx::find_attribute(attributes, "rgb");
        // Starts as not bold; a b element inside the font then changes this newest entry. Fonts
        // without one still take up a place, so fontId keeps pointing at the right font.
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

// The first worksheet of a result file, shared strings put in their cells.
sheet_contents read_sheet(const xlsx::workbook_zip& zip) {
    const xlsx::workbook_layout layout = xlsx::find_workbook_layout(zip);
    sheet_contents sheet;
    xlsx::parse_part(zip, layout.sheet_part, part_limit, sheet);
    // A workbook may have no shared strings part. The table is then empty, and that is enough as
    // long as no cell has type "s".
    const xlsx::shared_strings strings =
        layout.shared_strings_part
            ? xlsx::read_shared_strings(zip, *layout.shared_strings_part, part_limit)
            : xlsx::shared_strings();
    for (auto& row : sheet.rows) {
        for (sheet_cell& cell : row) {
            // For a shared cell the text read so far is a decimal index: "0" becomes the first
            // string of the table. Inline cells already hold their own text and are left as they
            // are.
            if (cell.type == "s") cell.text = strings[std::stoul(cell.text)];
        }
    }
    return sheet;
}

// The googletest fixture is built anew for each test, so files written by one test are not seen
// through the members of another.
class cli_result_file : public ::testing::Test {
  protected:
    // Must stay declared before the two lists: members are initialised in the order of
    // declaration, and the initialisers of both write into this folder.
    temp_dir dir;
    // A 20-digit account survives only as text; an inner quote and comma need CSV quoting.
    std::string database = utf8_text(dir.write("数据库.txt", "12345678901234567890\nAB12CD34\n"));
    // One line for each outcome: the first is in the database, AB12CD36 differs from AB12CD34 in
    // its last character, and the third resembles neither. Many expectations below count on these
    // three rows in this order.
    std::string client =
        utf8_text(dir.write("客户.txt", "12345678901234567890\nAB12CD36\na\"b,c\n"));

    // Only builds the UTF-8 path inside the test's folder; no file is made, so a test can still
    // check that the program created none.
    std::string result(std::string_view name) const {
        return utf8_text(dir.path() / path_from_utf8(name));
    }
};

TEST_F(cli_result_file, csv_holds_the_view_under_a_heading_row) {
    const auto all =
        run_program(QUILLMERE_CLI, {"check", database, client, "--output", result("结果.csv")});
    EXPECT_EQ(all.exit_code, 0);
    EXPECT_EQ(all.out, "");
    EXPECT_THAT(all.err, EndsWith("正确：1    疑似错误：1    数据库无此账户：1\n"));
    // After the six columns: the client line, how often the account came, the database line.
    const std::string heading =
        "\xEF\xBB\xBF数据库号码,客户提交号码,核对状态,错误类型,建议说明,最终修正号码,"
        "客户文件行号,出现次数,数据库文件行号,同样接近的其他号码\r\n";
    const std::string suspect =
        "AB12CD34,AB12CD36,疑似错误,错一位,与数据库号码高度相似,AB12CD34,2,1,2,\r\n";
    // Compares the whole file byte for byte, so the byte order mark, the CRLF line ends and the
    // quoting are all fixed here. The unmatched row shows the quoting: a"b,c is written as
    // "a""b,c", with its inner quote doubled.
    EXPECT_EQ(read_whole(path_from_utf8(result("结果.csv"))),
              heading +
                  "12345678901234567890,12345678901234567890,正确,,完全一致,"
                  "12345678901234567890,1,1,1,\r\n" +
                  suspect +
                  ",\"a\"\"b,c\",数据库无此账户,无法匹配,数据库中未找到可用匹配,,3,1,,\r\n");

    // Upper case is the same format; the filter chooses the rows.
    const auto filtered = run_program(QUILLMERE_CLI, {"check", database, client, "--output",
                                                      result("疑似.CSV"), "--filter", "疑似错误"});
    EXPECT_EQ(filtered.exit_code, 0);
    EXPECT_EQ(read_whole(path_from_utf8(result("疑似.CSV"))), heading + suspect);
}

TEST_F(cli_result_file, the_last_column_names_the_equally_near_alternatives) {
    // 13800138009 is one digit from each of the seven; 13800138000 is proposed, five of the
    // six others named. AB12CD36 has the one alternative AB12CD35.
    const std::string database_list =
        utf8_text(dir.write("号段.txt",
                            "13800138000\n13800138001\n13800138002\n13800138003\n13800138004\n"
                            "13800138005\n13800138006\nAB12CD34\nAB12CD35\n"));
    const std::string client_list = utf8_text(dir.write("客户2.txt", "13800138009\nAB12CD36\n"));
    const auto run = run_program(
        QUILLMERE_CLI, {"check", database_list, client_list, "--output", result("结果.csv")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Both client accounts are suspects with alternatives, hence 2, and the database list has nine
    // different accounts.
    EXPECT_THAT(run.err, StartsWith("有同样接近的其他号码的疑似错误：2 条\n数据库唯一号码：9"));
    const std::string written = read_whole(path_from_utf8(result("结果.csv")));
    // Six alternatives remain once 13800138000 is proposed. The list stops after 13800138005, and
    // the total of 6 tells the reader that 13800138006 was left out.
    EXPECT_THAT(written, HasSubstr(",13800138000,1,1,1,13800138001、13800138002、13800138003、"
                                   "13800138004、13800138005…（共 6 个）\r\n"));
    // The 8 is the line of AB12CD34 in the database list, after the seven phone numbers.
    EXPECT_THAT(written, HasSubstr(",AB12CD34,2,1,8,AB12CD35\r\n"));
}

TEST_F(cli_result_file, xlsx_reads_back_cell_for_cell) {
    const auto run =
        run_program(QUILLMERE_CLI, {"check", database, client, "--output", result("结果.xlsx")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, EndsWith("数据库无此账户：1\n"));

    // The program's own import takes the first account column back, every digit kept, when its
    // accounts are as many as the line numbers beside them (a tie: the leftmost column wins).
    const auto correct = run_program(QUILLMERE_CLI, {"check", database, client, "--output",
                                                     result("正确.xlsx"), "--filter", "正确"});
    ASSERT_EQ(correct.exit_code, 0) << correct.err;
    const account_list imported = load_accounts(path_from_utf8(result("正确.xlsx")));
    ASSERT_TRUE(imported.column.has_value());
    EXPECT_EQ(imported.column->header, "数据库号码");
    // The filter left a single data row, and the heading is not counted as an account.
    EXPECT_EQ(imported.raw_count, 1u);
    EXPECT_THAT(imported.accounts, ElementsAre("12345678901234567890"));
    // Twenty digits are more than a double can hold exactly. A count of zero shows that the number
    // was not stored as a numeric cell.
    EXPECT_EQ(imported.imprecise.count, 0u);

    const auto zip = xlsx::workbook_zip::open_file(path_from_utf8(result("结果.xlsx")));
    const xlsx::workbook_layout layout = xlsx::find_workbook_layout(zip);
    const sheet_contents sheet = read_sheet(zip);
    workbook_styles styles;
    ASSERT_TRUE(layout.styles_part.has_value());
    xlsx::parse_part(zip, *layout.styles_part, part_limit, styles);

    EXPECT_TRUE(sheet.heading_frozen);
    constexpr std::size_t columns = 10;
    // Each entry pairs the ARGB fill of a row with its ten texts; the heading comes first and has
    // no fill colour.
    const std::vector<std::pair<std::string, std::array<std::string, columns>>> expected{
        {"",
         {"数据库号码", "客户提交号码", "核对状态", "错误类型", "建议说明", "最终修正号码",
          "客户文件行号", "出现次数", "数据库文件行号", "同样接近的其他号码"}},
        {"FFD9F7D9",
         {"12345678901234567890", "12345678901234567890", "正确", "", "完全一致",
          "12345678901234567890", "1", "1", "1", ""}},
        {"FFFFF4CC",
         {"AB12CD34", "AB12CD36", "疑似错误", "错一位", "与数据库号码高度相似", "AB12CD34", "2",
          "1", "2", ""}},
        {"FFFFD6D6",
         {"", "a\"b,c", "数据库无此账户", "无法匹配", "数据库中未找到可用匹配", "", "3", "1", "",
          ""}}};
    ASSERT_EQ(sheet.rows.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const auto& [fill, texts] = expected[r];
        // Blank cells must be written too. If one were left out, the cells after it would move
        // left in sheet_contents and be compared with the wrong column.
        ASSERT_EQ(sheet.rows[r].size(), columns) << "row " << r + 1;
        for (std::size_t c = 0; c < columns; ++c) {
            const sheet_cell& cell = sheet.rows[r][c];
            EXPECT_EQ(cell.text, texts[c]) << "row " << r + 1 << " column " << c + 1;
            // Text cells only, shared for the texts that rows repeat (status, error kind,
            // note); a blank one is an empty cell that keeps the row's colour.
            const bool repeated = r > 0 && c >= 2 && c <= 4;
            // The heading row is inline throughout, as r > 0 excludes it. In the second row,
            // column 3 is "s", column 4 is blank and so has no type, and column 1 is "inlineStr".
            EXPECT_EQ(cell.type, texts[c].empty() ? "" : repeated ? "s" : "inlineStr");
            const cell_style style = styles.of(cell.style);
            EXPECT_EQ(style.fill, fill);
            EXPECT_EQ(style.bold, r == 0);
            // 49 is the built-in number format for text. It is checked on blank cells as well, so
            // something typed into one later is kept as text.
            EXPECT_EQ(style.number_format, 49) << "the text format @";
        }
    }
}

#ifndef _WIN32

// Another program's reader, as an operator's spreadsheet program would open the file.
TEST_F(cli_result_file, xlsx_opens_in_openpyxl_with_its_look) {
    // Debian's Python, which python3-openpyxl is installed for.
    const std::string python = "/usr/bin/python3";
    // A missing library skips the test rather than failing it; the import alone decides, through
    // the exit code of Python.
    if (run_program(python, {"-c", "import openpyxl"}).exit_code != 0) {
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/install-deps installs it)";
    }
    const auto run =
        run_program(QUILLMERE_CLI, {"check", database, client, "--output", result("结果.xlsx")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // With -c, sys.argv[1] is the first argument after the script, here the workbook. The join
    // accepts only strings, so a cell read as a number would raise an error and end the script
    // with a non-zero code. The letters A and J are the first and the tenth column.
    const std::string describe = R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(sheet.freeze_panes, [sheet.column_dimensions[c].width > 8 for c in "AJ"])
for row in sheet.iter_rows():
    print("\t".join("" if c.value is None else c.value for c in row),
          row[0].fill.fgColor.rgb if row[0].fill.fill_type == "solid" else "-",
          "bold" if row[0].font.b else "-",
          ",".join(sorted({c.number_format for c in row})), sep="|")
)";
    const auto read = run_program(python, {"-c", describe, result("结果.xlsx")});
    ASSERT_EQ(read.exit_code, 0) << read.err;
    // A2 as the freeze position means that row 1 stays in view. Each data row has a tab before its
    // first bar because the last of its ten cells is blank.
    EXPECT_EQ(
        read.out,
        "A2 [True, True]\n"
        "数据库号码\t客户提交号码\t核对状态\t错误类型\t建议说明\t最终修正号码\t"
        "客户文件行号\t出现次数\t数据库文件行号\t同样接近的其他号码|-|bold|@\n"
        "12345678901234567890\t12345678901234567890\t正确\t\t完全一致\t"
        "12345678901234567890\t1\t1\t1\t|FFD9F7D9|-|@\n"
        "AB12CD34\tAB12CD36\t疑似错误\t错一位\t与数据库号码高度相似\tAB12CD34\t2\t1\t2\t|"
        "FFFFF4CC|-|@\n"
        "\ta\"b,c\t数据库无此账户\t无法匹配\t数据库中未找到可用匹配\t\t3\t1\t\t|FFFFD6D6|-|@\n");
}

#endif

TEST_F(cli_result_file, a_sheet_written_in_many_pieces_comes_back_whole) {
    // 120,000 rows: deflated in several pieces on several threads, joined into one stream.
    std::string accounts;
    // The step makes each account different, and the last is 13950272081, so all have 11 digits.
    // The product stays below 951 million and fits an int before it is added to the long long.
    for (int i = 0; i < 120000; ++i) accounts += std::to_string(13000000000LL + i * 7919) + "\n";
    const std::string many = utf8_text(dir.write("十二万.txt", accounts));
    const auto run =
        run_program(QUILLMERE_CLI, {"check", many, many, "--output", result("结果.xlsx")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const account_list written = load_accounts(path_from_utf8(result("结果.xlsx")));
    EXPECT_EQ(written.raw_count, 120000u);
    // The casts compare only the packed_accounts part of the two lists. Checking the contents as
    // well as the count catches pieces that were joined in the wrong order or damaged.
    EXPECT_EQ(static_cast<const packed_accounts&>(written.accounts),
              static_cast<const packed_accounts&>(load_accounts(path_from_utf8(many)).accounts));
}

TEST_F(cli_result_file, a_folder_and_file_named_in_chinese_hold_the_result) {
    std::filesystem::create_directory(dir.path() / u8"目录");
    for (const std::string name : {"目录/结果.xlsx", "目录/结果.csv"}) {
        const auto run =
            run_program(QUILLMERE_CLI, {"check", database, client, "--output", result(name)});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        // Three, one for each data row. The database column alone would give two, because its cell
        // is blank in the unmatched row.
        EXPECT_EQ(load_accounts(path_from_utf8(result(name))).raw_count, 3u) << name;
    }
}

TEST_F(cli_result_file, an_existing_file_is_replaced_only_by_a_complete_one) {
    const std::string target = result("结果.xlsx");
    dir.write("结果.xlsx", "old");
    const auto files_in_folder = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(utf8_text(entry.path().filename()));
        }
        // A directory iterator promises no order, so the names are sorted before two listings are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = files_in_folder();

    // A workbook cell holds at most 32,767 characters: refused, and nothing is left behind.
    const std::string long_account(32768, '7');
    // One character more than a cell can hold. Used as both lists, it matches itself and so
    // reaches the result table, where it stands in row 2, below the heading.
    const std::string long_list = utf8_text(dir.write("长.txt", long_account + "\n"));
    const auto too_long =
        run_program(QUILLMERE_CLI, {"check", long_list, long_list, "--output", target});
    EXPECT_EQ(too_long.exit_code, 1);
    EXPECT_EQ(too_long.out, "");
    EXPECT_EQ(too_long.err,
              "写出结果失败：工作表第 2 行的数据库号码有 32768 个字符，超过 XLSX 单元格的上限 "
              "32767 个；请改用 .csv 文件\n");
    EXPECT_EQ(read_whole(path_from_utf8(target)), "old");
    auto expected_files = before;
    expected_files.push_back("长.txt");
    std::sort(expected_files.begin(), expected_files.end());
    // The only new name is the list written just above, so the failed run left no temporary file
    // beside its target.
    EXPECT_EQ(files_in_folder(), expected_files);

    const auto done = run_program(QUILLMERE_CLI, {"check", database, client, "--output", target});
    EXPECT_EQ(done.exit_code, 0);
    // A workbook is a ZIP archive, which starts with the letters PK; the old contents did not.
    EXPECT_EQ(read_whole(path_from_utf8(target)).substr(0, 2), "PK");
    EXPECT_EQ(files_in_folder(), expected_files);
}

TEST_F(cli_result_file, an_unwritable_place_fails_before_the_check) {
    // A folder whose name ends in .csv passes the check of the extension, so the run gets as far
    // as finding out that the target is a folder.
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
        // The comparison covers all of stderr: the summary counts that follow a completed check
        // are absent.
        EXPECT_EQ(run.err, "写出结果失败：无法写入“" + c.target + "”：" + c.reason + "\n");
    }
}

TEST_F(cli_result_file, usage_errors) {
    // The name's extension by the rule of the lists: full stops that open it start none.
    for (const std::string name : {"结果.txt", "结果", "结果.xlsx.bak", ".xlsx", "..csv"}) {
        const auto run =
            run_program(QUILLMERE_CLI, {"check", database, client, "--output", result(name)});
        EXPECT_EQ(run.exit_code, 2) << name;
        EXPECT_EQ(run.err, "用法错误：--output 的文件名必须以 .xlsx 或 .csv 结尾，不能是“" +
                               result(name) + "”\n");
        // The refusal comes before the target is created, so not even an empty file may be there.
        EXPECT_FALSE(std::filesystem::exists(path_from_utf8(result(name))));
    }
    // The table replaces the printed text; asking for both is a mistake.
    const auto both = run_program(
        QUILLMERE_CLI, {"check", database, client, "--output", result("r.csv"), "--text", "final"});
    EXPECT_EQ(both.exit_code, 2);
    EXPECT_EQ(
        both.err,
        "用法错误：--output 与 --text 不能同时使用：--output 把结果写成表格文件，不再打印文字\n");
}

TEST_F(cli_result_file, a_result_file_that_is_a_list_is_refused_before_loading) {
    const std::string table = utf8_text(dir.write("数据库.csv", "账号\n12345678901234567890\n"));
    const std::string listed = utf8_text(dir.write("客户.csv", "账号\nAB12CD36\n"));
    // A hard link is a second name for the same file. Comparing path texts, even with links
    // resolved, would not notice it; the files themselves have to be compared.
    std::filesystem::create_hard_link(path_from_utf8(table), path_from_utf8(result("硬链接.csv")));
#ifndef _WIN32
    std::filesystem::create_symlink(path_from_utf8(listed), path_from_utf8(result("链接.csv")));
#endif
    const std::string missing = result("没有.txt");
    // The last member is the name that the message gives to the list that would be overwritten, so
    // each case also checks that the right one of the two is blamed.
    const struct {
        std::string database, client, output, list;
    } cases[]{
        {table, listed, table, "数据库号码"},
        {table, listed, utf8_text(dir.path() / "." / u8"数据库.csv"), "数据库号码"},
        {table, listed, listed, "客户提交号码"},
        {table, listed, result("硬链接.csv"), "数据库号码"},
#ifndef _WIN32
        {table, listed, result("链接.csv"), "客户提交号码"},
#endif
        // refused before the lists are read: the missing database is never looked for
        {missing, listed, listed, "客户提交号码"},
    };
    for (const auto& c : cases) {
        const auto run =
            run_program(QUILLMERE_CLI, {"check", c.database, c.client, "--output", c.output});
        EXPECT_EQ(run.exit_code, 2) << c.output;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "用法错误：结果文件“" + c.output + "”就是" + c.list +
                               "文件，写出结果会覆盖它；请为 --output 换一个文件名\n");
    }
    // Both lists must still hold what was written at the start, whichever name was used to reach
    // them.
    EXPECT_EQ(read_whole(path_from_utf8(table)), "账号\n12345678901234567890\n");
    EXPECT_EQ(read_whole(path_from_utf8(listed)), "账号\nAB12CD36\n");
}

TEST_F(cli_result_file, csv_fields_that_a_spreadsheet_would_run_are_written_as_text) {
    // Cleaning keeps all of these (it drops the spaces of the first).
    const std::string formulas =
        utf8_text(dir.write("公式.txt",
                            "=cmd|' /C calc'!A0\n=1+1\n+1+1\n-1+1\n@SUM(A1:A2\n"
                            "=HYPERLINK(\"http://x.example/?a\",\"点此\")+0\n-42\n"));
    const auto run = run_program(QUILLMERE_CLI, {"check", formulas, formulas, "--output",
                                                 result("结果.csv"), "--filter", "正确"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Counts the calls of row, which captures it by reference. Each formula has its own line in a
    // file used as both lists, so one number serves as client line and database line.
    int line = 0;
    const auto row = [&line](const std::string& field) {
        const std::string at = std::to_string(++line);
        // For the second formula this gives '=1+1,'=1+1,正确,,完全一致,'=1+1,2,1,2, and the line end.
        return field + "," + field + ",正确,,完全一致," + field + "," + at + ",1," + at + ",\r\n";
    };
    std::string expected =
        "\xEF\xBB\xBF数据库号码,客户提交号码,核对状态,错误类型,建议说明,最终修正号码,"
        "客户文件行号,出现次数,数据库文件行号,同样接近的其他号码\r\n";
    // Must follow the order of the input lines, since row numbers them as it goes. The apostrophe
    // belongs to the field, so it stands inside the CSV quotes, and the plain number -42 gets one
    // too because it starts with a minus.
    for (const std::string field :
         {"'=cmd|'/Ccalc'!A0", "'=1+1", "'+1+1", "'-1+1", "'@SUM(A1:A2",
          "\"'=HYPERLINK(\"\"http://x.example/?a\"\",\"\"点此\"\")+0\"", "'-42"}) {
        expected += row(field);
    }
    EXPECT_EQ(read_whole(path_from_utf8(result("结果.csv"))), expected);
    // Read again, the cleaning strips the apostrophes: the same accounts come back.
    const std::string written = read_whole(path_from_utf8(result("结果.csv")));
    csv_rows rows(written);
    // Steps over the heading row, so that only the data rows are cleaned.
    ASSERT_TRUE(rows.next());
    std::vector<std::string> cleaned;
    while (rows.next()) cleaned.push_back(normalize_account(rows.fields()[0]));
    EXPECT_EQ(packed_accounts(cleaned), static_cast<const packed_accounts&>(
                                            load_accounts(path_from_utf8(formulas)).accounts));
}

TEST_F(cli_result_file, xlsx_gives_back_every_text_of_the_view) {
    // Texts a workbook reader would decode (_x0041_ is "A"), and a control character, which
    // a workbook can only hold escaped.
    const std::string odd =
        utf8_text(dir.write("转义.txt",
                            "_x0041_\nA_X0042_B\n_x005F_x0041_\n_xD83D__xDE00_\nA\x01B\n_x004_\n"
                            "x_x00411_\n12345678901234567890\n"));
    const auto view = run_program(QUILLMERE_CLI, {"check", database, odd});
    ASSERT_EQ(view.exit_code, 0) << view.err;
    const auto run =
        run_program(QUILLMERE_CLI, {"check", database, odd, "--output", result("结果.xlsx")});
    ASSERT_EQ(run.exit_code, 0) << run.err;

    const auto zip = xlsx::workbook_zip::open_file(path_from_utf8(result("结果.xlsx")));
    const sheet_contents sheet = read_sheet(zip);
    std::string read_back;
    for (std::size_t r = 1; r < sheet.rows.size(); ++r) {
        // The printed view has the first six columns; the sheet's other four are not part of this
        // comparison.
        for (std::size_t c = 0; c < 6; ++c) {
            // A row with fewer than six cells counts as having blanks at its end, so the text
            // still has five tabs.
            std::string text = c < sheet.rows[r].size() ? sheet.rows[r][c].text : "";
            // The handler keeps the text as stored, escapes included. Decoding it here does what a
            // workbook reader does: an account _x0041_ stored without escaping would come back as
            // A and differ from the view.
            xlsx::decode_escapes(text);
            read_back += text + (c < 5 ? "\t" : "\n");
        }
    }
    EXPECT_EQ(read_back, view.out);
    // Makes sure that the view itself holds the literal text. Otherwise both sides could agree on
    // a decoded A.
    EXPECT_THAT(view.out, HasSubstr("\t_x0041_\t"));
}

TEST_F(cli_result_file, any_name_the_file_system_takes_works) {
    // 254 bytes, one below the longest name a Linux file system takes; the temporary name
    // beside it does not grow with it.
    std::string longest;
    while (longest.size() < 249) longest += "结";
    // The character takes three bytes in UTF-8, so the loop above stops at 83 of them, 249 bytes.
    // The extensions bring that to 254 and 253.
    for (const std::string extension : {".xlsx", ".csv"}) {
        const auto run = run_program(
            QUILLMERE_CLI, {"check", database, client, "--output", result(longest + extension)});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_TRUE(std::filesystem::exists(path_from_utf8(result(longest + extension))));
    }
    // One the file system refuses is said so in Chinese. Windows counts a name's length in
    // UTF-16 units, and takes 255 of them.
#ifdef _WIN32
    std::string too_long_name;
    while (too_long_name.size() < 252 * 3) too_long_name += "结";
    // 252 characters and the four of the extension are 256 UTF-16 units, one too many.
    const std::string too_long = result(too_long_name + ".csv");
#else
    // 249 bytes, six for the two further characters and four for the extension make 259, above the
    // usual limit of 255.
    const std::string too_long = result(longest + "结结.csv");
#endif
    const auto refused =
        run_program(QUILLMERE_CLI, {"check", database, client, "--output", too_long});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "写出结果失败：无法写入“" + too_long + "”：文件名或路径太长\n");
}

#ifndef _WIN32

TEST_F(cli_result_file, a_replaced_file_keeps_its_permissions_and_a_read_only_one_is_kept) {
    // The umask can only be read by setting another, so it is put back at once. It belongs to the
    // whole process, and the programs started below inherit it.
    const mode_t umask_now = umask(0);
    umask(umask_now);
    const auto mode_of = [](const std::string& file) {
        struct stat info {};
        stat(file.c_str(), &info);
        // Drops the bits for the file type and keeps the permissions with the setuid, setgid and
        // sticky bits.
        return info.st_mode & 07777;
    };
    // 0664 is the telling case: under the common umask 022 a newly created file would end up as
    // 0644, so the old mode has to be set on the new file explicitly.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
        for (const std::string name : {"结果.csv", "结果.xlsx"}) {
            dir.write(name, "old");
            chmod(result(name).c_str(), mode);
            const auto run =
                run_program(QUILLMERE_CLI, {"check", database, client, "--output", result(name)});
            EXPECT_EQ(run.exit_code, 0) << run.err;
            EXPECT_NE(read_whole(result(name)), "old");
            EXPECT_EQ(mode_of(result(name)), mode) << name;
            std::filesystem::remove(result(name));
        }
    }
    // A new file gets what the umask leaves, as any new file.
    run_program(QUILLMERE_CLI, {"check", database, client, "--output", result("新.csv")});
    // With a umask of 022 this is 0644.
    EXPECT_EQ(mode_of(result("新.csv")), 0666 & ~umask_now);

    // Made read-only by its owner: refused, as cp refuses without -f, even when the folder
    // would let the program put a new file in its place.
    dir.write("只读.csv", "old");
    chmod(result("只读.csv").c_str(), 0444);
    const auto refused =
        run_program(QUILLMERE_CLI, {"check", database, client, "--output", result("只读.csv")});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err,
              "写出结果失败：无法写入“" + result("只读.csv") +
                  "”：文件是只读的，不会覆盖它；请换一个文件名，或先取消它的只读属性\n");
    EXPECT_EQ(read_whole(result("只读.csv")), "old");
    EXPECT_EQ(mode_of(result("只读.csv")), 0444u);
}

TEST_F(cli_result_file, a_file_cut_short_is_never_reported_as_written) {
    // 3,000 rows: the workbook takes about 160 KB. Under a file size limit below that (as on a
    // nearly full disk) the write that crosses it fails, wherever in the file it falls.
    std::string accounts;
    for (int i = 0; i < 3000; ++i) accounts += std::to_string(13800000000LL + i * 7919) + "\n";
    const std::string many = utf8_text(dir.write("三千.txt", accounts));
    // The shell gets the program as $0 and the block count as $1; after the shift, "$@" is the
    // program's own arguments. Ignoring XFSZ lasts through exec, so a write past the limit returns
    // an error to the program, where the signal would otherwise kill it.
    const std::string limited = "trap '' XFSZ; ulimit -f \"$1\"; shift; exec \"$0\" \"$@\"";
    constexpr std::string_view too_large = "文件太大（超出了文件系统或系统设定的文件大小上限）\n";
    // POSIX sh counts the limit in blocks of 512 bytes, so the workbook is cut at 512, 20,480 and
    // 76,800 bytes and the CSV file at 51,200. This makes the failing write fall near the start,
    // further in and late in the output.
    const struct {
        std::string name, blocks;
    } cases[]{{"结果.xlsx", "1"}, {"结果.xlsx", "40"}, {"结果.xlsx", "150"}, {"结果.csv", "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " under " + c.blocks + " blocks");
        dir.write(c.name, "old");
        const auto run = run_program("sh", {"-c", limited, QUILLMERE_CLI, c.blocks, "check", many,
                                            many, "--output", result(c.name)});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_THAT(run.err, EndsWith("写出结果失败：" + std::string(too_large)));
        // Comparing inside EXPECT_TRUE keeps a failure short: EXPECT_EQ would print the bytes of
        // the entire file.
        EXPECT_TRUE(read_whole(result(c.name)) == "old") << "the old file was replaced";
    }
    // Nothing was left beside them.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(utf8_text(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    // The names are in UTF-8 byte order, as std::sort leaves them. The listing holds the three
    // lists and the two old results, so a temporary file left by one of the four runs would show
    // up as an extra name.
    EXPECT_EQ(names, (std::vector<std::string>{"三千.txt", "客户.txt", "数据库.txt", "结果.csv",
                                               "结果.xlsx"}));
}

#endif

}  // namespace
}  // namespace quillmere
