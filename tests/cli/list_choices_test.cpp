/*
 * Runs the command-line program with real files or piped input and compares its exit code, stdout
 * and parts of its stderr. It covers how the operator picks a column, sheet or encoding, the hints
 * printed when the default pick looks wrong, and the refusal of picks that do not exist. Two tests
 * of clean walk tables of run_case rows; the others call run_program directly, mostly for check,
 * whose options carry the name of the list they apply to. Exit code 1 stands for a list that could
 * not be loaded and 2 for a usage error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.hpp"

namespace quillmere {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::run_program;
using testing::temp_dir;

// The macro must expand to a string literal: it is joined to "/" by literal concatenation before
// the name is appended.
std::string fixture(const std::string& name) { return QUILLMERE_ACCOUNT_FIXTURES "/" + name; }

// The first column counts 1, 2, 3 and wins the default column choice, while the numbers wanted are
// in the third. This is what provokes the row-number hint.
constexpr std::string_view row_numbered =
    "序号,姓名,手机号\n1,张三,13800000001\n2,李四,13800000002\n3,王五,13800000003\n";
// What clean prints for column 3 of row_numbered, so the two constants must change together.
constexpr std::string_view phones = "13800000001\n13800000002\n13800000003\n";
// 账号 / 13800138000 in GBK, as Excel saves a CSV on a Chinese Windows.
constexpr std::string_view gbk_csv = "\xD5\xCB\xBA\xC5\r\n13800138000\r\n";

// One run of clean and what it must give. The first of the arguments is the file itself, since the
// loops put only the word "clean" before them.
struct run_case {
    std::vector<std::string> arguments;  // after "clean FILE"
    int exit_code;
    // Compared whole, unlike err_part: an empty string demands that nothing was printed.
    std::string out;
    // Matched as a substring, so a text that runs across a line break also pins the order of two
    // lines, as "按 GB18030 编码读取\n账号列" does.
    std::string err_part;  // a line or part of one on stderr
};

TEST(cli_clean, the_column_sheet_and_encoding_are_chosen_by_option) {
    temp_dir dir;
    const std::string table = utf8_text(dir.write("序号.csv", row_numbered));
    const std::string gbk = utf8_text(dir.write("客户.csv", gbk_csv));
    const std::string cover = fixture("xlsx/fixtures/cover_sheet.xlsx");
    // Several rows come in pairs: a run without options whose hint names an option, then a run
    // that follows it. The plain table prints 1, 2, 3 and suggests --column 3; with that option
    // the phone numbers come out. A poor default pick still exits 0, as with the cover sheet that
    // has no accounts, whereas an empty first sheet or undecodable bytes exit 1.
    const std::vector<run_case> cases{
        {{table},
         0,
         "1\n2\n3\n",
         "提示：第 1 列（表头：序号）是 1、2、3…，像是行号而不是账号；账号可能在第 3 "
         "列（表头：手机号），"
         "可加 --column 3 选择\n"},
        {{table, "--column", "3"}, 0, std::string(phones), "账号列：第 3 列（表头：手机号）\n"},
        {{table, "--column", "手机号"},
         0,
         std::string(phones),
         "账号列：第 3 列（表头：手机号）\n"},
        {{gbk},
         1,
         "",
         "提示：文件若是 GBK/GB18030 编码（Excel 在中文 Windows 上另存的 CSV 默认如此），可加 "
         "--encoding "
         "gb18030 按 GB18030 编码读取\n"},
        {{gbk, "--encoding", "GB18030"}, 0, "13800138000\n", "按 GB18030 编码读取\n账号列"},
        {{cover},
         0,
         "",
         "提示：工作簿的第 1 张工作表“说明”没有账号，第 2 张工作表“名单”有数据，可加 --sheet 2 "
         "选择\n"},
        {{cover, "--sheet", "名单", "--column", "3"},
         0,
         std::string(phones),
         "工作表：第 2 张“名单”，共 2 张\n账号列：第 3 列（表头：手机号）\n"},
        {{fixture("xlsx/fixtures/empty_first.xlsx")},
         1,
         "",
         "导入失败：表格没有列\n提示：工作簿的第 1 张工作表“空白”是空的，第 2 "
         "张工作表“名单”有数据，可加 "
         "--sheet 2 选择\n"},
        {{fixture("xls/xlwt_sheets.xls"), "--sheet", "3"},
         0,
         "0005968828\n0005968829\n622848012345678000\n",
         "工作表：第 3 张“号码”，共 3 张\n"},
        {{utf8_text(dir.write("同名.csv", "账号,姓名,账号\nA1,张三,B1\n")), "--column", "账号"},
         0,
         "A1\n",
         "账号列：第 1 列（表头：账号）\n提示：表头“账号”的列不止一个，第 3 列也是；用的是左边的第 "
         "1 列\n"},
        {{fixture("xlsx/fixtures/empty_first.xlsx"), "--sheet", "1"},
         1,
         "",
         "导入失败：无法读取工作簿“empty_first.xlsx”：第 1 "
         "张工作表“空白”是空的，没有可以读取的单元格\n"},
        {{utf8_text(dir.write("坏.csv", "账号\r\nA1\x81 B\r\n")), "--encoding", "gb18030"},
         1,
         "",
         "导入失败：文件“坏.csv”按 GB18030 编码也无法读取：第 2 行第 3 个字节无法解码"},
    };
    for (const run_case& c : cases) {
        std::vector<std::string> arguments{"clean"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto result = run_program(QUILLMERE_CLI, arguments);
        // Only the last argument labels a failure: the option's value, or the file path when the
        // run has no options.
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_THAT(result.err, HasSubstr(c.err_part));
    }
}

// These choices are refused with exit code 2 and nothing on stdout, unlike an existing but empty
// sheet, which is a load failure with exit code 1. Columns count from 1, so both 0 and 9 are
// refused for a table of three. A chart keeps its place in the sheet count but cannot be chosen.
TEST(cli_clean, a_choice_that_is_not_there_is_a_usage_error_naming_what_is) {
    temp_dir dir;
    const std::string table = utf8_text(dir.write("序号.csv", row_numbered));
    const std::string sheets = fixture("xlsx/fixtures/sheet_order.xlsx");
    const std::vector<run_case> cases{
        {{table, "--column", "9"},
         2,
         "",
         "用法错误：没有第 9 列；表格共 3 列：第 1 列“序号”、第 2 列“姓名”、第 3 列“手机号”\n"},
        {{table, "--column", "电话"}, 2, "", "用法错误：没有表头为“电话”的列；表格共 3 列"},
        {{table, "--column", "0"}, 2, "", "用法错误：--column 的列号从 1 数起，不能是“0”\n"},
        {{table, "--sheet", "2"}, 2, "", "用法错误：“序号.csv”不是工作簿，没有工作表可以选择\n"},
        {{table, "--encoding", "latin1"},
         2,
         "",
         "用法错误：--encoding 只能是 utf-8 或 gb18030，不能是“latin1”\n"},
        {{sheets, "--sheet", "1"},
         2,
         "",
         "用法错误：第 1 张“Chart”是图表，没有可以读取的单元格；工作簿共 3 张：第 1 "
         "张“Chart”（图表）、第 2 "
         "张“名单”、第 3 张“Other”\n"},
        {{sheets, "--sheet", "名册"}, 2, "", "用法错误：没有名为“名册”的工作表；工作簿共 3 张"},
        {{sheets, "--encoding", "gb18030"}, 2, "", "不能选择编码"},
    };
    for (const run_case& c : cases) {
        std::vector<std::string> arguments{"clean"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto result = run_program(QUILLMERE_CLI, arguments);
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(result.exit_code, c.exit_code);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, HasSubstr(c.err_part));
    }
}

TEST(cli, a_dash_reads_standard_input_as_lines) {
    // Four lines are counted: A1, A2, the blank one and the last A1, which has no line break. The
    // carriage return is dropped, so both A1 are the same and two accounts remain.
    const auto cleaned = run_program(QUILLMERE_CLI, {"clean", "-"}, "A1\r\nA2\n\nA1");
    EXPECT_EQ(cleaned.exit_code, 0);
    EXPECT_EQ(cleaned.out, "A1\nA2\n");
    EXPECT_THAT(cleaned.err, EndsWith("原始：4 条\n去重后：2 条\n"));
    EXPECT_EQ(run_program(QUILLMERE_CLI, {"clean", "-", "--encoding", "gb18030"}, "\xD5\xC5\n").out,
              "张\n");
    // Piped input is treated as a text file, so a column cannot be chosen even though an encoding
    // can.
    EXPECT_THAT(run_program(QUILLMERE_CLI, {"clean", "-", "--column", "1"}, "A1\n").err,
                HasSubstr("用法错误：“标准输入”是文本文件"));

    temp_dir dir;
    const std::string client = utf8_text(dir.write("客户.txt", "A1\nA3\n"));
    const auto checked = run_program(QUILLMERE_CLI, {"check", "-", client}, "A1\nA2\n");
    EXPECT_EQ(checked.exit_code, 0) << checked.err;
    EXPECT_THAT(checked.out, HasSubstr("A1\tA1\t正确"));
    // Standard input can be consumed only once, so a second dash is refused.
    EXPECT_EQ(run_program(QUILLMERE_CLI, {"check", "-", "-"}, "A1\n").err,
              "用法错误：只有一份名单可以从标准输入（-）读取\n");
}

TEST(cli_check_choices, each_list_has_its_own_choices) {
    temp_dir dir;
    const std::string database = utf8_text(dir.write("数据库.csv", row_numbered));
    // The header is the GBK one of gbk_csv. Of the two numbers, 13800000001 is in the database and
    // 13800000009 differs from it in the last digit, which gives the one correct and one suspected
    // row expected below.
    const std::string client =
        utf8_text(dir.write("客户.csv", "\xD5\xCB\xBA\xC5\r\n13800000001\r\n13800000009\r\n"));
    const auto checked =
        run_program(QUILLMERE_CLI, {"check", database, client, "--database-column", "手机号",
                                    "--client-encoding", "gb18030", "--text", "problems"});
    EXPECT_EQ(checked.exit_code, 0) << checked.err;
    EXPECT_THAT(checked.err, HasSubstr("数据库号码的账号列：第 3 列（表头：手机号）\n"
                                       "客户提交号码按 GB18030 编码读取\n"));
    EXPECT_THAT(checked.err, EndsWith("正确：1    疑似错误：1    数据库无此账户：0\n"));

    // Without --database-column the row numbers are taken as the database. The hint must name the
    // option of that list, not the plain --column of clean.
    const auto hinted =
        run_program(QUILLMERE_CLI, {"check", database, client, "--client-encoding", "gb18030"});
    EXPECT_THAT(hinted.err,
                HasSubstr("提示：数据库号码的第 1 列（表头：序号）是 1、2、3…，像是行号而不是"
                          "账号；账号可能在第 3 列（表头：手机号），可加 --database-column 3 "
                          "选择\n"));
    // The refusal names the list as well, since either of the two could have the missing column.
    const auto refused = run_program(QUILLMERE_CLI, {"check", database, client, "--client-encoding",
                                                     "gb18030", "--client-column", "5"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.err, "用法错误：客户提交号码：没有第 5 列；表格共 1 列：第 1 列“账号”\n");
    const auto not_utf8 = run_program(QUILLMERE_CLI, {"check", database, client});
    EXPECT_EQ(not_utf8.exit_code, 1);
    EXPECT_THAT(not_utf8.err, HasSubstr("可加 --client-encoding gb18030 按 GB18030 编码读取\n"));
}

// 5968828 equals 0005968828 but for its leading zeros, and 77 resembles nothing. Both stay counted
// as missing, 2 in all, and the extra line says that 1 of them differs only in zeros.
TEST(cli_check_choices, missing_numbers_the_database_holds_with_other_leading_zeros_are_counted) {
    temp_dir dir;
    const std::string database = utf8_text(dir.write("数据库.txt", "0005968828\n13800138000\n"));
    const std::string client = utf8_text(dir.write("客户.txt", "5968828\n13800138000\n77\n"));
    const auto checked = run_program(QUILLMERE_CLI, {"check", database, client});
    EXPECT_THAT(
        checked.err,
        EndsWith(
            "数据库无此账户：2\n数据库无此账户中只差开头的 0 的：1 条（表格可能去掉了开头的 0，"
            "见各行的说明）\n"));
    const std::string result = utf8_text(dir.path() / "结果.csv");
    // An assertion that stops the test, because the next check reads the file this run writes.
    ASSERT_EQ(run_program(QUILLMERE_CLI, {"check", database, client, "--output", result}).exit_code,
              0);
    // The row keeps its unmatched status; the database's spelling appears only in the note that
    // ends it.
    EXPECT_THAT(testing::read_whole(dir.path() / "结果.csv"),
                HasSubstr(",5968828,数据库无此账户,无法匹配,数据库中未找到可用匹配,,1,1,,"
                          "数据库有 0005968828（表格可能去掉了开头的 0）\r\n"));
    // Lists without such rows say nothing of them.
    EXPECT_THAT(run_program(QUILLMERE_CLI, {"check", client, client}).err,
                Not(HasSubstr("开头的 0")));
}

// The word "Options" must be absent, so that no English heading is left among the Chinese text.
TEST(cli, help_is_in_chinese) {
    for (const char* command : {"clean", "check"}) {
        const auto help = run_program(QUILLMERE_CLI, {command, "--help"});
        EXPECT_EQ(help.exit_code, 0);
        EXPECT_THAT(help.out, HasSubstr("用法: "));
        EXPECT_THAT(help.out, HasSubstr("显示这份帮助后退出"));
        EXPECT_THAT(help.out, HasSubstr("- 表示标准输入"));
        EXPECT_THAT(help.out, Not(HasSubstr("Options")));
    }
    // The run of spaces is part of the expected text, so a change to the help's column width fails
    // here.
    EXPECT_THAT(run_program(QUILLMERE_CLI, {"check", "--help"}).out,
                HasSubstr("  --client-column N|表头            客户提交号码的账号列"));
}

}  // namespace
}  // namespace quillmere
