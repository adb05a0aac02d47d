#include "core/accounts/table.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/accounts/load_error.hpp"

namespace quillmere {
namespace {

TEST(detect_column, picks_the_column_of_identifiers) {
    const table t{{"姓名", "账号"}, {{"张三", "13800138000"}, {"李四", "AB-12_x"}}};
    EXPECT_EQ(detect_column(t), 1u);
}

TEST(detect_column, leftmost_wins_a_tie_and_an_all_zero_table) {
    EXPECT_EQ(detect_column(table{{"a", "b"}, {{"1", "2"}, {"3", "4"}}}), 0u);
    EXPECT_EQ(detect_column(table{{"a", "b"}, {{"张", "李"}}}), 0u);
    EXPECT_EQ(detect_column(table{{"a", "b"}, {}}), 0u);
}

TEST(detect_column, headers_play_no_part_and_cleaning_applies) {
    // "账号" in the header does not count; "'123'" and " 45 " clean to digits.
    const table t{{"账号", "x"}, {{"张三", "'123'"}, {"李四", " 45 "}, {"", "中文"}}};
    EXPECT_EQ(detect_column(t), 1u);
}

TEST(detect_column, only_the_first_hundred_rows_count) {
    table t{{"a", "b"}, {}};
    for (int i = 0; i < 100; ++i) t.rows.push_back({"x" + std::to_string(i), ""});
    for (int i = 0; i < 500; ++i) t.rows.push_back({"", std::to_string(i)});
    EXPECT_EQ(detect_column(t), 0u);
    t.rows.erase(t.rows.begin(), t.rows.begin() + 100);
    for (auto& row : t.rows) row[0] = "";
    t.rows.insert(t.rows.begin(), 100, std::vector<std::string>{"", ""});
    t.rows.push_back({"9", ""});
    EXPECT_EQ(detect_column(t), 0u);  // both columns score 0
}

TEST(detect_column, a_table_without_columns_fails) {
    try {
        detect_column(table{});
        FAIL();
    } catch (const load_error& e) {
        EXPECT_STREQ(e.what(), "表格没有列");
    }
}

TEST(table_collector, streams_into_the_same_choice_and_keeps_one_column) {
    table_collector collector;
    std::vector<table_cell> cells{{"姓名"}, {"账号"}};
    collector.add_row(cells, 1);
    for (int i = 0; i < 250; ++i) {
        cells = {{"名字"}, {std::to_string(1000 + i % 200)}};
        collector.add_row(cells, static_cast<std::size_t>(i + 2));
        if (i >= 99) {
            EXPECT_EQ(collector.column(), 1u);
        }
    }
    cells = {{"x"}, {"", true}};
    collector.add_row(cells, 300);
    cells = {{"x"}, {"6222021234567890", true}};
    collector.add_row(cells, 301);
    const account_list list = collector.finish();
    EXPECT_EQ(list.raw_count, 252u);
    EXPECT_EQ(list.accounts.size(), 201u);
    EXPECT_EQ(list.column->header, "账号");
    EXPECT_EQ(list.imprecise.count, 2u);
    EXPECT_EQ(list.imprecise.first_cell, "B300");
}

TEST(cell_name, spreadsheet_letters) {
    EXPECT_EQ(cell_name(0, 1), "A1");
    EXPECT_EQ(cell_name(25, 7), "Z7");
    EXPECT_EQ(cell_name(26, 7), "AA7");
    EXPECT_EQ(cell_name(16383, 1048576), "XFD1048576");
}

}  // namespace
}  // namespace quillmere
