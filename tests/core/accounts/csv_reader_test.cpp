#include "core/accounts/csv_reader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/accounts/load_error.hpp"

namespace quillmere {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using rows = std::vector<std::vector<std::string>>;

rows parse(std::string_view text, std::vector<std::size_t>* lines = nullptr) {
    rows out;
    csv_rows reader(text);
    while (reader.next()) {
        out.emplace_back(reader.fields().begin(), reader.fields().end());
        if (lines != nullptr) lines->push_back(reader.line());
    }
    return out;
}

TEST(csv_rows, quoted_fields_hold_commas_line_breaks_and_doubled_quotes) {
    std::vector<std::size_t> lines;
    EXPECT_EQ(parse("h1,h2\n\"a,b\",\"x\r\ny\"\n\"say \"\"hi\"\"\",z\n", &lines),
              (rows{{"h1", "h2"}, {"a,b", "x\r\ny"}, {"say \"hi\"", "z"}}));
    EXPECT_THAT(lines, ElementsAre(1, 2, 4));
}

TEST(csv_rows, line_endings_and_blank_lines) {
    std::vector<std::size_t> lines;
    EXPECT_EQ(parse("\xEF\xBB\xBFh\r\n\r\na\r  \t \nb\rc", &lines),
              (rows{{"h"}, {"a"}, {"b"}, {"c"}}));
    EXPECT_THAT(lines, ElementsAre(1, 3, 5, 6));
}

TEST(csv_rows, cells_are_kept_as_written) {
    EXPECT_EQ(parse("h,i\n  13800138000 ,NA\nNULL,\n"),
              (rows{{"h", "i"}, {"  13800138000 ", "NA"}, {"NULL", ""}}));
}

TEST(csv_rows, quotes_are_special_only_at_the_start_of_a_field) {
    EXPECT_EQ(parse("h\nab\"c\n\"q\"tail\n\"\"\n\"a\"\"b\"c,\"x\"\n"),
              (rows{{"h"}, {"ab\"c"}, {"qtail"}, {""}, {"a\"bc", "x"}}));
}

TEST(csv_rows, unterminated_quote_names_its_line) {
    try {
        parse("h\nok\n\"open,\nstill open\n");
        FAIL() << "no error";
    } catch (const load_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("第 3 行"));
    }
}

TEST(csv_rows, fields_past_the_kept_ones_are_counted_not_kept) {
    csv_rows reader("a,\"b\"\"c\",\"d,e\",f\ng\n");
    ASSERT_TRUE(reader.next(2));
    EXPECT_THAT(reader.fields(), ElementsAre("a", "b\"c"));
    EXPECT_EQ(reader.field_count(), 4u);
    ASSERT_TRUE(reader.next(2));
    EXPECT_THAT(reader.fields(), ElementsAre("g"));
    EXPECT_EQ(reader.line(), 2u);
    EXPECT_FALSE(reader.next());
}

struct bad_csv {
    const char* what;
    std::string bytes;
    const char* message_part;
};

void PrintTo(const bad_csv& c, std::ostream* os) { *os << c.what; }

class read_csv_errors : public ::testing::TestWithParam<bad_csv> {};

TEST_P(read_csv_errors, fail_with_a_clear_message) {
    try {
        read_csv_list(GetParam().bytes, "名单.csv");
        FAIL() << GetParam().what;
    } catch (const load_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message_part)) << GetParam().what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    table, read_csv_errors,
    ::testing::Values(
        bad_csv{"empty file", "", "没有表头行"},
        bad_csv{"blank lines only", "\n  \n\t\r\n", "没有表头行"},
        bad_csv{"row wider than the header", "a,b\n1,2\n1,2,3\n", "第 3 行有 3 个字段"},
        bad_csv{"row far wider than the header", "a\n" + std::string(100000, ',') + "\n",
                "第 2 行有 100001 个字段"},
        bad_csv{"header wider than a spreadsheet", std::string(16384, ',') + "\n",
                "第 1 行（表头行）有 16385 个字段，超过 16384 个"},
        bad_csv{"field of more than a megabyte", "a,b\n1,\"" + std::string(1 << 20, '7') + "1\"\n",
                "第 2 行第 2 个字段太长（超过 1 MB）"},
        bad_csv{"GBK bytes", "\xD5\xCB\xBA\xC5\n123\n", "GBK/GB18030"},
        bad_csv{"invalid UTF-8", "h\n12\xFF\n", "第 2 行第 3 个字节"}));

TEST(read_csv_list, chooses_the_account_column_and_pads_short_rows) {
    const auto list =
        read_csv_list("姓名,账号,备注\n张三,13800138000\n李四,13900139000,x\n王五\n", "a.csv");
    EXPECT_EQ(list.raw_count, 3u);
    EXPECT_THAT(list.accounts, ElementsAre("13800138000", "13900139000"));
    ASSERT_TRUE(list.column.has_value());
    EXPECT_EQ(list.column->index, 1u);
    EXPECT_EQ(list.column->header, "账号");
}

TEST(read_csv_list, past_the_column_sample_only_the_chosen_column_is_read) {
    std::string text = "姓名,账号\n";
    for (int i = 0; i < 150; ++i) text += "张三," + std::to_string(13800000000 + i) + "\n";
    const auto list = read_csv_list(text, "a.csv");
    EXPECT_EQ(list.raw_count, 150u);
    ASSERT_EQ(list.accounts.size(), 150u);
    EXPECT_EQ(list.accounts[120], "13800000120");
    EXPECT_EQ(list.column->index, 1u);
}

TEST(read_csv_list, header_only_gives_no_rows) {
    const auto list = read_csv_list("账号\n", "a.csv");
    EXPECT_EQ(list.raw_count, 0u);
    EXPECT_TRUE(list.accounts.empty());
}

}  // namespace
}  // namespace quillmere
