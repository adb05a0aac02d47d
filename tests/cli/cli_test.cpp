#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"

namespace quillmere {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::run_program;
using ::testing::StartsWith;
using testing::temp_dir;

TEST(cli_clean, prints_accounts_and_counts) {
    temp_dir dir;
    const auto file = dir.write("名单.txt", "AB12CD34\nAB12CD35\n\nAB12CD34 \n");
    const auto result = run_program(QUILLMERE_CLI, {"clean", utf8_text(file)});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "AB12CD34\nAB12CD35\n");
    EXPECT_THAT(result.err, EndsWith("原始：4 条\n去重后：2 条\n"));
}

TEST(cli_clean, a_path_from_the_root_is_a_file_not_an_option) {
    // On Windows, /Users/x/名单.txt names a file from the root of the current drive (under Wine,
    // a path of the Linux file system); an option parser could take it for a Windows-style
    // option and ask for the missing FILE. The file is made on the current drive.
    const auto file = std::filesystem::current_path() / u8"根名单.txt";
    std::ofstream(file, std::ios::binary) << "AB12CD34\n";
    const auto result = run_program(
        QUILLMERE_CLI, {"clean", "/" + utf8_text(file.relative_path().generic_u8string())});
    std::filesystem::remove(file);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "AB12CD34\n");
}

TEST(cli_clean, names_the_chosen_column_of_a_table) {
    temp_dir dir;
    const auto file = dir.write("c.csv", "序号,账号\n1,AB12\n2,AB13\n");
    const auto result = run_program(QUILLMERE_CLI, {"clean", utf8_text(file)});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "1\n2\n");  // a row-number column left of the accounts wins the tie
    EXPECT_THAT(result.err, HasSubstr("第 1 列（表头：序号）"));
}

TEST(cli_clean, load_error_prints_nothing_on_stdout) {
    temp_dir dir;
    const auto result = run_program(QUILLMERE_CLI, {"clean", utf8_text(dir.path() / u8"x.doc")});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "导入失败：不支持的文件格式，只支持 TXT / CSV / XLSX / XLS\n");
}

#ifdef _WIN32
// Without the manifest, narrow C library calls (the .xlsx writer's fopen among them) would take
// UTF-8 file names in the local code page.
TEST(cli, the_program_makes_utf8_its_code_page) {
    const HMODULE program =
        LoadLibraryExW(testing::wide(QUILLMERE_CLI).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    const HRSRC resource = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(resource, nullptr) << "no application manifest";
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(program, resource)));
    const std::string manifest(bytes, SizeofResource(program, resource));
    FreeLibrary(program);
    EXPECT_THAT(manifest, HasSubstr(">UTF-8</activeCodePage>"));
}
#endif

TEST(cli, help_exits_0) {
    const auto help = run_program(QUILLMERE_CLI, {"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_THAT(help.out, HasSubstr("clean"));
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

class cli_check : public ::testing::Test {
  protected:
    temp_dir dir;
    std::string database = utf8_text(dir.write("数据库.txt", "AB12CD34\nAB12CD35\n\n"));
    std::string client = utf8_text(dir.write("客户.csv", "账号\nAB12CD34\nAB12CD36\nZZ\n"));
};

TEST_F(cli_check, prints_the_view_and_the_summary_last) {
    const auto result = run_program(QUILLMERE_CLI, {"check", database, client});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out,
              "AB12CD34\tAB12CD34\t正确\t\t完全一致\tAB12CD34\n"
              "AB12CD34\tAB12CD36\t疑似错误\t错一位\t与数据库号码高度相似\tAB12CD34\n"
              "\tZZ\t数据库无此账户\t无法匹配\t数据库中未找到可用匹配\t\n");
    // AB12CD36 is as near to AB12CD35 as to its proposal AB12CD34.
    EXPECT_THAT(result.err,
                EndsWith("有同样接近的其他号码的疑似错误：1 条\n"
                         "数据库唯一号码：2    客户唯一号码：3    正确：1    疑似错误：1    "
                         "数据库无此账户：1\n"));
}

TEST_F(cli_check, texts_and_filters) {
    EXPECT_EQ(run_program(QUILLMERE_CLI, {"check", database, client, "--text", "final"}).out,
              "AB12CD34\nAB12CD34\n");
    EXPECT_EQ(run_program(QUILLMERE_CLI, {"check", database, client, "--filter", "疑似错误"}).out,
              "AB12CD34\tAB12CD36\t疑似错误\t错一位\t与数据库号码高度相似\tAB12CD34\n");
    EXPECT_THAT(run_program(QUILLMERE_CLI, {"check", database, client, "--text", "problems"}).out,
                ::testing::StartsWith("数据库号码: AB12CD34\t客户提交号码: AB12CD36\t"));
    // An empty text prints nothing at all.
    const std::string one_correct = utf8_text(dir.write("one.txt", "AB12CD34\n"));
    EXPECT_EQ(
        run_program(QUILLMERE_CLI, {"check", database, one_correct, "--text", "problems"}).out, "");
}

TEST_F(cli_check, load_failures_and_usage_errors) {
    const auto bad_database =
        run_program(QUILLMERE_CLI, {"check", utf8_text(dir.path() / u8"x.pdf"), client});
    EXPECT_EQ(bad_database.exit_code, 1);
    EXPECT_EQ(bad_database.out, "");
    EXPECT_EQ(bad_database.err,
              "导入数据库号码失败：不支持的文件格式，只支持 TXT / CSV / XLSX / XLS\n");
    const auto bad_client =
        run_program(QUILLMERE_CLI, {"check", database, utf8_text(dir.path() / u8"无.txt")});
    EXPECT_EQ(bad_client.exit_code, 1);
    EXPECT_THAT(bad_client.err, ::testing::StartsWith("导入客户提交号码失败：找不到文件"));
    // The two lists are read side by side; when both fail, the database's failure alone is
    // reported, as when they are read one after the other.
    const auto both_bad = run_program(QUILLMERE_CLI, {"check", utf8_text(dir.path() / u8"x.pdf"),
                                                      utf8_text(dir.path() / u8"无.txt")});
    EXPECT_EQ(both_bad.exit_code, 1);
    EXPECT_EQ(both_bad.err,
              "导入数据库号码失败：不支持的文件格式，只支持 TXT / CSV / XLSX / XLS\n");
}

TEST_F(cli_check, usage_errors_say_what_is_wrong) {
    const std::string help = "用法见 quillmere-cli --help\n";
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[]{
        {{}, "用法错误：缺少命令：clean 或 check\n" + help},
        {{"frobnicate"}, "用法错误：无法识别的命令“frobnicate”：应为 clean 或 check\n" + help},
        {{"clean"}, "用法错误：clean 缺少参数 FILE\n" + help},
        {{"check", database}, "用法错误：check 缺少参数 CLIENT\n" + help},
        {{"check", database, client, "more"}, "用法错误：无法识别或多余的参数：“more”\n" + help},
        {{"check", database, client, "--filter"}, "用法错误：选项 --filter 缺少取值\n" + help},
        {{"check", database, client, "--filter", "正确", "--filter"},
         "用法错误：选项 --filter 缺少取值\n" + help},
        // Each option takes one value: a second one is refused, whatever the two are.
        {{"check", database, client, "--filter", "正确", "--filter", "疑似错误"},
         "用法错误：选项 --filter 只能给一次\n" + help},
        {{"check", database, client, "--text", "view", "--text", "view"},
         "用法错误：选项 --text 只能给一次\n" + help},
        {{"clean", database, "--column", "1", "--column=2"},
         "用法错误：选项 --column 只能给一次\n" + help},
        // A filter that is no status would silently show every row: refused, the valid ones named.
        {{"check", database, client, "--filter", "别的"},
         "用法错误：--filter 只能是 全部、正确、疑似错误、数据库无此账户 之一，不能是“别的”\n"},
        // Only the three words, not the numbers the parser keeps behind them.
        {{"check", database, client, "--text", "all"},
         "用法错误：--text 只能是 view、final、problems 之一，不能是“all”\n"},
        {{"check", database, client, "--text", "1"},
         "用法错误：--text 只能是 view、final、problems 之一，不能是“1”\n"},
        // The two texts of every row would silently ignore the filter.
        {{"check", database, client, "--text", "final", "--filter", "正确"},
         "用法错误：--filter 不能与 --text final 同时使用：final 总是列出每一行的最终修正号码，"
         "不按状态筛选\n"},
        {{"check", database, client, "--filter", "全部", "--text", "problems"},
         "用法错误：--filter 不能与 --text problems 同时使用：problems 总是列出全部疑似错误和"
         "数据库无此账户的记录，不按状态筛选\n"},
        // Arguments are quoted with their control characters escaped: none can forge a line
        // or reach the terminal as an escape sequence.
        {{"check", database, client, "--filter", "x\x1b[2Jy"},
         "用法错误：--filter 只能是 全部、正确、疑似错误、数据库无此账户 之一，"
         "不能是“x\\x1b[2Jy”\n"},
        {{"check", database, client, "--output", "evil\n数据库唯一号码：9"},
         "用法错误：--output 的文件名必须以 .xlsx 或 .csv "
         "结尾，不能是“evil\\n数据库唯一号码：9”\n"},
        {{"check", database, client, "x\n数据库唯一号码：9"},
         "用法错误：无法识别或多余的参数：“x\\n数据库唯一号码：9”\n" + help},
    };
    for (const auto& c : cases) {
        const auto run = run_program(QUILLMERE_CLI, c.arguments);
        EXPECT_EQ(run.exit_code, 2) << c.message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
    // The three words in any case are the same words.
    EXPECT_EQ(run_program(QUILLMERE_CLI, {"check", database, client, "--text", "FINAL"}).out,
              "AB12CD34\nAB12CD34\n");
}

TEST_F(cli_check, names_the_column_of_each_table_list) {
    // A row number left of the accounts wins the column choice: the operator must see that.
    const std::string numbered =
        dir.write("编号.csv", "序号,账号\n1,AB12CD34\n2,AB12CD35\n").string();
    const auto result = run_program(QUILLMERE_CLI, {"check", numbered, client});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(result.err,
                StartsWith("数据库号码的账号列：第 1 列（表头：序号）\n"
                           "客户提交号码的账号列：第 1 列（表头：账号）\n"
                           "有同样接近的其他号码的疑似错误：0 条\n数据库唯一号码：2    "));
}

TEST_F(cli_check, empty_lists_are_allowed) {
    const std::string empty = utf8_text(dir.write("empty.txt", ""));
    const auto no_database = run_program(QUILLMERE_CLI, {"check", empty, client});
    EXPECT_EQ(no_database.exit_code, 0);
    EXPECT_THAT(no_database.err, EndsWith("正确：0    疑似错误：0    数据库无此账户：3\n"));
    const auto no_client = run_program(QUILLMERE_CLI, {"check", database, empty});
    EXPECT_EQ(no_client.exit_code, 0);
    EXPECT_EQ(no_client.out, "");
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

TEST(cli_output, a_failed_write_is_an_error) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no device that is always full, nor the shell that redirects to it";
#endif
    temp_dir dir;
    const std::string list = utf8_text(dir.write("list.txt", "AB12CD34\nAB12CD36\n"));
    // The program runs with its stdout on a device that is always full.
    const std::string into_full = "exec \"$0\" \"$@\" >/dev/full";
    for (const auto& result :
         {run_program("sh", {"-c", into_full, QUILLMERE_CLI, "clean", list}),
          run_program("sh", {"-c", into_full, QUILLMERE_CLI, "check", list, list})}) {
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err, "写出结果失败：磁盘空间不足\n");
    }
}

TEST(cli_output, control_characters_in_quoted_texts_are_escaped) {
    temp_dir dir;
    // A header or a file name may hold a line break; printed as is, it would forge a line.
    const auto header = run_program(
        QUILLMERE_CLI,
        {"clean", utf8_text(dir.write("h.csv", "\"账号\n去重后：999 条\x1b[2J\"\nAB12\n"))});
    EXPECT_EQ(header.exit_code, 0);
    EXPECT_THAT(header.err, HasSubstr("（表头：账号\\n去重后：999 条\\x1b[2J）\n"));
    const auto name =
        run_program(QUILLMERE_CLI, {"clean", utf8_text(dir.path() / u8"a\n去重后：999 条.txt")});
    EXPECT_EQ(name.exit_code, 1);
    EXPECT_EQ(name.err, "导入失败：找不到文件“a\\n去重后：999 条.txt”\n");
}

}  // namespace
}  // namespace quillmere
