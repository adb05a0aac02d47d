#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/run_program.hpp"

namespace quillmere {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::run_program;
using testing::temp_dir;

TEST(cli_clean, prints_accounts_and_counts) {
    temp_dir dir;
    const auto file = dir.write("名单.txt", "AB12CD34\nAB12CD35\n\nAB12CD34 \n");
    const auto result = run_program(QUILLMERE_CLI, {"clean", file.string()});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "AB12CD34\nAB12CD35\n");
    EXPECT_THAT(result.err, EndsWith("原始：4 条\n去重后：2 条\n"));
}

TEST(cli_clean, names_the_chosen_column_of_a_table) {
    temp_dir dir;
    const auto file = dir.write("c.csv", "序号,账号\n1,AB12\n2,AB13\n");
    const auto result = run_program(QUILLMERE_CLI, {"clean", file.string()});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "1\n2\n");  // a row-number column left of the accounts wins the tie
    EXPECT_THAT(result.err, HasSubstr("第 1 列（表头：序号）"));
}

TEST(cli_clean, load_error_prints_nothing_on_stdout) {
    temp_dir dir;
    const auto result = run_program(QUILLMERE_CLI, {"clean", (dir.path() / "x.doc").string()});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "导入失败：不支持的文件格式，只支持 TXT / CSV / XLSX / XLS\n");
}

TEST(cli, usage_errors_exit_2_and_help_exits_0) {
    EXPECT_EQ(run_program(QUILLMERE_CLI, {}).exit_code, 2);
    EXPECT_EQ(run_program(QUILLMERE_CLI, {"clean"}).exit_code, 2);
    EXPECT_EQ(run_program(QUILLMERE_CLI, {"frobnicate"}).exit_code, 2);
    const auto help = run_program(QUILLMERE_CLI, {"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_THAT(help.out, HasSubstr("clean"));
}

}  // namespace
}  // namespace quillmere
