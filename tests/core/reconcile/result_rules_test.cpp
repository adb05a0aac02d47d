#include "core/reconcile/result_rules.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/reconcile/texts.hpp"

namespace quillmere {
namespace {

using ::testing::ElementsAre;

result_row row_of(row_status status, std::string db, std::string client, std::size_t id) {
    result_row row;
    row.status = status;
    row.db_account = db;
    row.client_account = std::move(client);
    row.final_account = std::move(db);
    row.id = id;
    if (status == row_status::suspect) row.error_type = texts::error_one_wrong;
    if (status == row_status::missing) row.error_type = texts::error_no_match;
    return row;
}

// Correct, suspected, missing, suspected.
std::vector<result_row> sample_rows() {
    return {row_of(row_status::correct, "A1", "A1", 0), row_of(row_status::suspect, "B1", "B2", 1),
            row_of(row_status::missing, "", "C9", 2), row_of(row_status::suspect, "D1", "D12", 3)};
}

// The filter as the command line names it.
status_filter filter(std::string_view text) {
    const std::optional<status_filter> named = filter_named(text);
    EXPECT_TRUE(named) << text;
    return named.value_or(status_filter{});
}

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

}  // namespace
}  // namespace quillmere
