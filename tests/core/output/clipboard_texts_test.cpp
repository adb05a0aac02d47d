#include "core/output/clipboard_texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/clipboard_strings.hpp"
#include "tests/support/sample_rows.hpp"

namespace quillmere {
namespace {

using testing::all_final_text;
using testing::current_view_text;
using testing::filter;
using testing::problem_records_text;
using testing::sample_rows;

TEST(clipboard_texts, all_final_accounts) {
    auto rows = sample_rows();
    EXPECT_EQ(all_final_text(rows), "A1\nB1\nD1");
    for (auto& row : rows) row.final_account.clear();
    EXPECT_EQ(all_final_text(rows), "");
    rows[0].final_account = "A";
    rows[3].final_account = "B";
    EXPECT_EQ(all_final_text(rows), "A\nB");
}

TEST(clipboard_texts, problem_records_never_hold_correct_rows) {
    EXPECT_EQ(problem_records_text(sample_rows()),
              "数据库号码: B1\t客户提交号码: B2\t核对状态: 疑似错误\t错误类型: 错一位\t"
              "建议说明: 与数据库号码高度相似\t最终修正号码: B1\n"
              "数据库号码: \t客户提交号码: C9\t核对状态: 数据库无此账户\t错误类型: 无法匹配\t"
              "建议说明: 数据库中未找到可用匹配\t最终修正号码: \n"
              "数据库号码: D1\t客户提交号码: D12\t核对状态: 疑似错误\t错误类型: 错一位\t"
              "建议说明: 与数据库号码高度相似\t最终修正号码: D1");
    EXPECT_EQ(problem_records_text({sample_rows()[0]}), "");
}

TEST(clipboard_texts, current_view_follows_the_filter) {
    const auto rows = sample_rows();
    EXPECT_EQ(current_view_text(rows, filter("正确")), "A1\tA1\t正确\t\t完全一致\tA1");
    EXPECT_EQ(current_view_text(rows, filter("数据库无此账户")),
              "\tC9\t数据库无此账户\t无法匹配\t数据库中未找到可用匹配\t");
    const std::string all = current_view_text(rows, filter("全部"));
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 3);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\t'), 20);
    EXPECT_EQ(current_view_text({}, filter("全部")), "");
}

// Long lists are written a block of rows at a time on several threads: the lines still come in
// row order, one line feed between each two, however the chosen rows fall across the blocks
// (whole blocks of rows that are not chosen among them).
TEST(clipboard_texts, a_long_list_comes_out_in_row_order) {
    std::vector<result_row> rows(70000, sample_rows()[0]);
    std::string expected;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows 20000 to 40000 and every row past 60000 but one in seven are not chosen.
        if ((i >= 20000 && i < 40000) || (i >= 60000 && i % 7 != 0)) {
            rows[i].final_account.clear();
            continue;
        }
        rows[i].final_account = std::to_string(i);
        if (!expected.empty()) expected += '\n';
        expected += std::to_string(i);
    }
    EXPECT_EQ(all_final_text(rows), expected);
}

}  // namespace
}  // namespace quillmere
