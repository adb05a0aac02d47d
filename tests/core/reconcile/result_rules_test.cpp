#include "core/reconcile/result_rules.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/sample_rows.hpp"

namespace quillmere {
namespace {

using ::testing::ElementsAre;
using testing::filter;
using testing::sample_rows;

TEST(get_filtered_rows, status_modes_and_the_rest) {
    const auto rows = sample_rows();
    EXPECT_THAT(get_filtered_rows(rows, filter("疑似错误")), ElementsAre(1, 3));
    EXPECT_THAT(get_filtered_rows(rows, filter("正确")), ElementsAre(0));
    EXPECT_THAT(get_filtered_rows(rows, filter("数据库无此账户")), ElementsAre(2));
    EXPECT_THAT(get_filtered_rows(rows, filter("全部")), ElementsAre(0, 1, 2, 3));
    // No other text names a filter: the command line refuses it.
    EXPECT_FALSE(filter_named("别的"));
    EXPECT_FALSE(filter_named(""));
}

TEST(summary_text, five_counts_with_full_width_colons) {
    std::vector<result_row> rows = sample_rows();
    rows.pop_back();
    EXPECT_EQ(
        summary_text(2, 3, rows),
        "数据库唯一号码：2    客户唯一号码：3    正确：1    疑似错误：1    数据库无此账户：1");
}

std::vector<std::string> finals(const std::vector<result_row>& rows) {
    std::vector<std::string> texts;
    for (const result_row& row : rows) texts.push_back(row.final_account);
    return texts;
}

TEST(final_account_rules, apply_restore_and_typed_input) {
    auto rows = sample_rows();
    make_changes(rows, input_changes(rows, 1, "999"));
    make_changes(rows, input_changes(rows, 2, "999"));
    make_changes(rows, input_changes(rows, 0, "\u3000１２３ "));
    make_changes(rows, suggestion_changes(rows));
    EXPECT_EQ(rows[1].final_account, "B1");   // suspected rows take their proposal again
    EXPECT_EQ(rows[2].final_account, "999");  // a missing row keeps its edit
    EXPECT_EQ(rows[0].final_account, "123");  // correct rows too, cleaned as typed
    EXPECT_EQ(rows[0].status, row_status::correct);

    make_changes(rows, restore_changes(rows, 2));
    EXPECT_EQ(rows[2].final_account, "");
    make_changes(rows, restore_changes(rows, 0));
    EXPECT_EQ(rows[0].final_account, "A1");

    make_changes(rows, input_changes(rows, 3, "   "));
    EXPECT_EQ(rows[3].final_account, "");
    EXPECT_EQ(rows[3].status, row_status::suspect);
}

TEST(final_account_rules, a_change_holds_only_the_rows_it_changes_and_can_be_taken_back) {
    auto rows = sample_rows();
    // Every row holds its default: no rule but a new text changes anything.
    EXPECT_TRUE(suggestion_changes(rows).empty());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(restore_changes(rows, i).empty());
    EXPECT_TRUE(input_changes(rows, 1, " Ｂ１").empty());

    make_changes(rows, input_changes(rows, 1, "X"));
    make_changes(rows, input_changes(rows, 3, "Y"));
    const std::vector<std::string> edited = finals(rows);
    const std::vector<final_account_change> apply = suggestion_changes(rows);
    ASSERT_EQ(apply.size(), 2u);
    EXPECT_EQ(apply[0].position, 1u);
    EXPECT_EQ(apply[0].before, "X");
    EXPECT_EQ(apply[0].after, "B1");
    EXPECT_EQ(apply[1].position, 3u);

    make_changes(rows, apply);
    const std::vector<std::string> applied = finals(rows);
    EXPECT_THAT(applied, ElementsAre("A1", "B1", "", "D1"));
    take_back_changes(rows, apply);
    EXPECT_EQ(finals(rows), edited);
    make_changes(rows, apply);
    EXPECT_EQ(finals(rows), applied);
}

}  // namespace
}  // namespace quillmere
