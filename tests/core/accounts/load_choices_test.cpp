/*
 * Exercises what a caller may choose when loading a list (column, sheet, encoding) and what a load
 * reports back to help with that choice. Files written to a temporary folder go through
 * load_accounts, raw text through load_text_lines and clipboard text through read_pasted_list; the
 * account_list that comes back is checked for its accounts, columns and hints. Refusals go through
 * failure, which makes the exception type part of the check as well as the message. Column indexes
 * are zero-based in code but one-based in messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/accounts/load_accounts.hpp"
#include "core/accounts/pasted_list.hpp"
#include "tests/support/temp_dir.hpp"

namespace quillmere {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::temp_dir;

// Returns the message of the Error that load throws. An exception of another type is not caught
// here: it leaves the function and fails the running test, so naming choice_error also proves that
// the refusal has that type. The closing string is returned when load throws nothing, and then
// matches no expected message.
template <class Error = load_error>
std::string failure(const std::function<void()>& load) {
    try {
        load();
    } catch (const Error& e) {
        return e.what();
    }
    return "(loaded, or failed otherwise)";
}

// The first column counts 1, 2, 3 like row numbers while the phone numbers sit at index 2, so
// picking the wrong column is visible in the accounts.
constexpr std::string_view row_numbered =
    "序号,姓名,手机号\n1,张三,13800000001\n2,李四,13800000002\n3,王五,13800000003\n";

TEST(load_choices, a_column_by_position_or_header_and_what_the_table_offers) {
    temp_dir dir;
    const auto file = dir.write("名单.csv", row_numbered);

    // Without a choice the first column is taken, and the hints carry the warning: it looks like
    // row numbers, and index 2 is probably the column meant.
    const account_list detected = load_accounts(file);
    EXPECT_THAT(detected.accounts, ElementsAre("1", "2", "3"));
    EXPECT_TRUE(detected.hints.row_numbers);
    EXPECT_EQ(detected.hints.meant_column, 2u);
    ASSERT_EQ(detected.columns.size(), 3u);
    EXPECT_EQ(detected.columns[1].header, "姓名");
    EXPECT_THAT(detected.columns[2].first_values,
                ElementsAre("13800000001", "13800000002", "13800000003"));

    // The same column chosen three ways: by index, by header, and by a header with spaces around
    // it, which must still match.
    for (const column_choice& choice :
         {column_choice{std::size_t{2}}, column_choice{"手机号"}, column_choice{" 手机号 "}}) {
        const account_list chosen = load_accounts(file, {.column = choice});
        EXPECT_THAT(chosen.accounts, ElementsAre("13800000001", "13800000002", "13800000003"));
        EXPECT_EQ(chosen.column->index, 2u);
        EXPECT_EQ(chosen.raw_count, 3u);
        // The operator chose it: nothing to warn of.
        EXPECT_FALSE(chosen.hints.row_numbers);
        EXPECT_EQ(chosen.columns.size(), 3u);
    }
}

// The hint needs at least three rows that count up from 1 without a gap. The false cases break one
// condition at a time: two rows, a jump from 2 to 4, a blank cell, and consecutive numbers that
// start at 5968828.
TEST(load_choices, row_numbers_are_1_2_3_on) {
    temp_dir dir;
    struct counted {
        const char* table;
        bool row_numbers;
    };
    for (const counted& c : {
             counted{"序号,账号\n1,A1\n2,A2\n3,A3\n4,A4\n", true},
             counted{"序号,账号\n（1）,A1\n2.0,A2\n ３ ,A3\n", true},  // as cleaning reads them
             counted{"序号,账号\n1,A1\n2,A2\n", false},                // two rows say too little
             counted{"序号,账号\n1,A1\n2,A2\n4,A3\n", false},
             counted{"序号,账号\n1,A1\n,A2\n3,A3\n", false},
             counted{"账号,备注\n5968828,x\n5968829,y\n5968830,z\n", false},
         }) {
        EXPECT_EQ(load_accounts(dir.write("t.csv", c.table)).hints.row_numbers, c.row_numbers)
            << c.table;
    }
    // Every other column holds names: none is named as the one meant.
    const account_list names =
        load_accounts(dir.write("n.csv", "序号,姓名\n1,张三\n2,李四\n3,王五\n"));
    EXPECT_TRUE(names.hints.row_numbers);
    EXPECT_EQ(names.hints.meant_column, std::nullopt);
}

// Columns 0 and 2 share the header. The accounts come from column 0, and same_header lists the
// other one, index 2.
TEST(load_choices, a_header_that_columns_share_takes_the_left_one_and_says_so) {
    temp_dir dir;
    const account_list list =
        load_accounts(dir.write("t.csv", "账号,姓名,账号\nA1,张三,B1\n"), {.column = "账号"});
    EXPECT_THAT(list.accounts, ElementsAre("A1"));
    EXPECT_THAT(list.hints.same_header, ElementsAre(2u));
}

// Index 3 is one past the last column and appears in the message as the fourth.
TEST(load_choices, choices_the_file_does_not_have_are_refused_with_what_it_has) {
    temp_dir dir;
    const auto csv = dir.write("名单.csv", row_numbered);
    EXPECT_EQ(failure<choice_error>([&] { load_accounts(csv, {.column = std::size_t{3}}); }),
              "没有第 4 列；表格共 3 列：第 1 列“序号”、第 2 列“姓名”、第 3 列“手机号”");
    EXPECT_EQ(failure<choice_error>([&] { load_accounts(csv, {.column = "电话"}); }),
              "没有表头为“电话”的列；表格共 3 列：第 1 列“序号”、第 2 列“姓名”、第 3 列“手机号”");
    EXPECT_EQ(failure<choice_error>([&] { load_accounts(csv, {.sheet = std::size_t{0}}); }),
              "“名单.csv”不是工作簿，没有工作表可以选择");
    EXPECT_EQ(failure<choice_error>(
                  [&] { load_accounts(dir.write("名单.txt", "A\n"), {.column = std::size_t{0}}); }),
              "“名单.txt”是文本文件，每行一个账号，没有列可以选择");
    // Two bytes are no readable workbook, so getting choice_error here shows that the encoding is
    // refused before the content can fail.
    EXPECT_EQ(failure<choice_error>([&] {
                  load_accounts(dir.write("名单.xlsx", "PK"), {.encoding = text_encoding::gb18030});
              }),
              "“名单.xlsx”是工作簿，不能选择编码：工作簿里的文字自带编码");
}

// 账号 / 张三 / 13800138000 in GBK, as Excel saves a CSV on a Chinese Windows.
constexpr std::string_view gbk_csv =
    "\xD5\xCB\xBA\xC5,\xD0\xD5\xC3\xFB\r\n"
    "13800138000,\xD5\xC5\xC8\xFD\r\n";

// Without a chosen encoding the load fails and suggests one; it does not switch to GB18030 by
// itself.
TEST(load_choices, a_gbk_file_fails_as_before_and_reads_as_gb18030_by_choice) {
    temp_dir dir;
    for (const char* name : {"客户.csv", "客户.txt"}) {
        const auto file = dir.write(name, gbk_csv);
        EXPECT_THAT(failure<not_utf8_error>([&] { load_accounts(file); }),
                    HasSubstr("它看起来是 GBK/GB18030 编码的文件，请另存为 UTF-8 编码后再导入。"));
        const account_list list = load_accounts(file, {.encoding = text_encoding::gb18030});
        EXPECT_EQ(list.encoding, text_encoding::gb18030);
        // The CSV has a column and drops its header row. The text file has none, so whole lines,
        // the header line included, become accounts.
        if (list.column) {
            EXPECT_EQ(list.column->header, "账号");
            EXPECT_THAT(list.accounts, ElementsAre("13800138000"));
        } else {
            EXPECT_THAT(list.accounts, ElementsAre("账号,姓名", "13800138000,张三"));
        }
    }
    // 0x81 opens a two-byte sequence that a space cannot close.
    EXPECT_EQ(
        failure([&] {
            load_accounts(dir.write("坏.csv", "账号\r\nA1\x81 B\r\n"),
                          {.encoding = text_encoding::gb18030});
        }),
        "文件“坏.csv”按 GB18030 编码也无法读取：第 2 行第 3 个字节无法解码，它可能是用其他编码"
        "保存的");
    // Standard input reads as lines, in either encoding.
    EXPECT_THAT(load_text_lines("A\r\nB\n", "标准输入").accounts, ElementsAre("A", "B"));
    EXPECT_THAT(
        load_text_lines("\xD5\xC5", "标准输入", {.encoding = text_encoding::gb18030}).accounts,
        ElementsAre("张"));
}

TEST(read_pasted_list, tabs_make_a_table_and_lines_without_them_a_list) {
    // A copied range: header first, quoted cells as spreadsheets quote them, a blank line.
    const account_list table = read_pasted_list(
        "序号\t姓名\t手机号\r\n1\t张三\t13800000001\r\n\r\n2\t\"李\"\"四\"\t13800000002\r\n");
    EXPECT_EQ(table.raw_count, 2u);
    EXPECT_EQ(table.column->index, 0u);
    EXPECT_EQ(table.columns[1].first_values, (std::vector<std::string>{"张三", "李\"四"}));
    EXPECT_EQ(table.accounts.origins.first_lines, (std::vector<std::uint32_t>{2, 4}));
    EXPECT_THAT(read_pasted_list("序号\t手机号\n1\t138\n", {.column = "手机号"}).accounts,
                ElementsAre("138"));

    // Without tabs, blank and repeated lines do count as records: four lines give raw_count 4 but
    // two accounts.
    const account_list lines = read_pasted_list("A1\nA2\n\nA1\n");
    EXPECT_EQ(lines.raw_count, 4u);
    EXPECT_THAT(lines.accounts, ElementsAre("A1", "A2"));
    EXPECT_FALSE(lines.column);
    EXPECT_THAT(read_pasted_list("").accounts, IsEmpty());
}

TEST(read_pasted_list, what_is_not_a_list_is_refused_naming_the_clipboard) {
    struct refused {
        // A std::string rather than a C string, because one case holds a NUL byte and needs its
        // explicit length of 4 to keep what follows it.
        std::string text;
        const char* message;
    };
    // Of two control characters the first is the one reported. The size case is one byte over the
    // limit. In the unclosed quote case the tab lies inside the quoted field and still makes the
    // text a table.
    for (const refused& c : {
             refused{"A1\nA2\x01\x02",
                     "剪贴板里的内容第 2 行有控制字符（0x01），不像是复制的号码或表格，"
                     "没有导入"},
             refused{std::string("A1\0B", 4),
                     "剪贴板里的内容第 1 行有控制字符（0x00），不像是复制的号码"
                     "或表格，没有导入"},
             refused{std::string(max_pasted_bytes + 1, 'A'),
                     "剪贴板里的文字太多（超过 64 MB），不像是一份账号名单；请保存成文件后再导入"},
             refused{"\t\n \t\n", "剪贴板里只有空行，没有表头行"},
             refused{"账号\n\"A1\t",
                     "剪贴板第 2 行：引号内的字段直到剪贴板内容末尾都没有结束（缺少右引号）"},
             refused{"a\tb\n1\t2\t3\n", "剪贴板第 2 行有 3 个字段，比表头行的 2 个多"},
         }) {
        EXPECT_EQ(failure([&] { read_pasted_list(c.text); }), c.message);
    }
    // The text has no tab, so the choice is refused for want of columns, not because index 1 is
    // out of range.
    EXPECT_EQ(failure<choice_error>([] { read_pasted_list("A1\n", {.column = std::size_t{1}}); }),
              "剪贴板里的内容没有制表符，是每行一个号码，没有列可以选择");
}

}  // namespace
}  // namespace quillmere
