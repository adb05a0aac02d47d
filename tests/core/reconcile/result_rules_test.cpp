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

TEST(final_account_rules, apply_restore_and_typed_input) {
    auto rows = sample_rows();
    set_final_account_from_input(rows[1], "999");
    set_final_account_from_input(rows[2], "999");
    set_final_account_from_input(rows[0], "\u3000１２３ ");
    apply_suggestions(rows);
    EXPECT_EQ(rows[1].final_account, "B1");   // suspected rows take their proposal again
    EXPECT_EQ(rows[2].final_account, "999");  // a missing row keeps its edit
    EXPECT_EQ(rows[0].final_account, "123");  // correct rows too, cleaned as typed
    EXPECT_EQ(rows[0].status, row_status::correct);

    restore_final_account(rows[2]);
    EXPECT_EQ(rows[2].final_account, "");
    restore_final_account(rows[0]);
    EXPECT_EQ(rows[0].final_account, "A1");

    set_final_account_from_input(rows[3], "   ");
    EXPECT_EQ(rows[3].final_account, "");
    EXPECT_EQ(rows[3].status, row_status::suspect);
}

TEST(find_row_by_id, by_position_or_search) {
    auto rows = sample_rows();
    EXPECT_EQ(find_row_by_id(rows, 2), &rows[2]);
    EXPECT_EQ(find_row_by_id(rows, 9), nullptr);
    rows.erase(rows.begin());
    EXPECT_EQ(find_row_by_id(rows, 3), &rows[2]);
}

}  // namespace
}  // namespace quillmere
