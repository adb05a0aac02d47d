#include "core/accounts/xlsx/xlsx_reader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "core/accounts/load_accounts.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/read_progress.hpp"
#include "core/accounts/sheet_choice.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"
#include "core/accounts/xlsx/workbook_zip.hpp"
#include "core/reconcile/parallel.hpp"
#include "tests/support/temp_dir.hpp"

namespace quillmere {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::temp_dir;

std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(QUILLMERE_TEST_DIR) / "fixtures" / name;
}

std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string failure(const std::function<void()>& load) {
    try {
        load();
    } catch (const load_error& e) {
        return e.what();
    }
    return "(loaded)";
}

struct good_workbook {
    const char* file;
    std::size_t raw_count;
    std::vector<std::string> accounts;
    std::size_t column;
    const char* header;
    std::size_t imprecise_count = 0;
    const char* imprecise_cell = "";
};

void PrintTo(const good_workbook& w, std::ostream* os) { *os << w.file; }

class xlsx_reads : public ::testing::TestWithParam<good_workbook> {};

TEST_P(xlsx_reads, the_first_worksheet_as_an_account_list) {
    const auto& expected = GetParam();
    const account_list list = read_xlsx_list(fixture(expected.file));
    EXPECT_EQ(list.raw_count, expected.raw_count);
    EXPECT_THAT(list.accounts, ElementsAreArray(expected.accounts));
    ASSERT_TRUE(list.column.has_value());
    EXPECT_EQ(list.column->index, expected.column);
    EXPECT_EQ(list.column->header, expected.header);
    EXPECT_EQ(list.imprecise.count, expected.imprecise_count);
    EXPECT_EQ(list.imprecise.first_cell, expected.imprecise_cell);
}

// Accounts are cleaned: the space between a date and its time is gone.
INSTANTIATE_TEST_SUITE_P(
    fixtures, xlsx_reads,
    ::testing::Values(
        // written by LibreOffice Calc: names left, accounts right, an 18-digit ID typed as a number
        good_workbook{"libreoffice.xlsx",
                      5,
                      {"13800138000", "13900139000", "110101199003071000", "AB12CD34"},
                      1,
                      "账号",
                      1,
                      "B5"},
        good_workbook{"column_choice.xlsx", 3, {"13800138000", "13900139000"}, 1, "账号"},
        good_workbook{"prefixed.xlsx", 3, {"AB12CD34", "13800138000", "X1"}, 0, "账号"},
        good_workbook{"strings.xlsx",
                      5,
                      {"AB12", "ABC_x0044_", "CD34", "\xF0\x9F\x98\x80Z", "L1"},
                      0,
                      "账号"},
        // row 1 is the header even when absent, so the heading in B3 is data; empty rows are no
        // rows; missing r follows the row or cell before; gaps are empty cells
        good_workbook{"sparse.xlsx", 5, {"账号", "123456789012346000", "K2", "K3"}, 1, "", 1, "B4"},
        // an empty row 1 is the header: the account in A2 is not lost
        good_workbook{"blank_first_row.xlsx", 4, {"111", "222", "333", "444"}, 0, ""},
        good_workbook{"dates.xlsx",
                      8,
                      {"2024-03-0500:00:00", "2023-12-3112:00:00", "45356", "1900-01-0112:00:00",
                       "7", "2024-03-0514:30:16", "3", "60"},
                      0,
                      "日期"},
        good_workbook{"dates1904.xlsx", 2, {"1904-01-0100:00:00", "2028-03-0600:00:00"}, 0, "日期"},
        good_workbook{"values.xlsx",
                      11,
                      {"TRUE", "FALSE", "#N/A", "AB-1", "100000000000000000000", "13800138000",
                       "0.1", "1.5e-07", "123456789012346000", "0", "2.5"},
                      0,
                      "值",
                      2,
                      "A6"},
        // the first sheet in workbook order that is a worksheet, not the first part
        good_workbook{"sheet_order.xlsx", 2, {"S2A", "S2B"}, 0, "账号"},
        good_workbook{"content_types.xlsx", 2, {"CT1", "2024-03-0500:00:00"}, 0, "账号"},
        // each date cell (t="d") and the number beside it that holds its serial read alike
        good_workbook{"iso_dates.xlsx",
                      9,
                      {"1899-12-3112:00:00", "1899-12-3102:40:00", "1899-12-3100:11:00",
                       "2024-03-0507:08:06", "1850-06-0200:00:00", "9999-12-3123:59:59"},
                      0,
                      "日期"},
        good_workbook{"spaced_values.xlsx", 3, {"5", "S1", "TRUE"}, 0, "值"},
        good_workbook{"header_only.xlsx", 0, {}, 0, "账号"}));

TEST(xlsx_reads, past_the_column_sample_only_the_chosen_column) {
    const account_list list = read_xlsx_list(fixture("long_sheet.xlsx"));
    // rows 2..151 hold data except row 121, whose only cell is empty
    EXPECT_EQ(list.raw_count, 149u);
    // row 120 has no account (a remark in C only) and row 145 repeats row 2
    ASSERT_EQ(list.accounts.size(), 147u);
    EXPECT_EQ(list.accounts.front(), "13800000002");
    EXPECT_EQ(list.accounts[117], "13800000119");
    EXPECT_EQ(list.accounts[118], "13800000122");
    EXPECT_EQ(list.accounts[126], "110101199003071000");
    EXPECT_EQ(list.accounts[136], "AB140");
    EXPECT_EQ(list.accounts.back(), "13800000151");
    EXPECT_EQ(list.column->index, 1u);
    EXPECT_EQ(list.imprecise.count, 1u);
    EXPECT_EQ(list.imprecise.first_cell, "B130");
}

struct bad_workbook {
    const char* file;
    std::vector<const char*> message_parts;
};

void PrintTo(const bad_workbook& w, std::ostream* os) { *os << w.file; }

class xlsx_errors : public ::testing::TestWithParam<bad_workbook> {};

TEST_P(xlsx_errors, name_the_file_and_what_is_wrong) {
    const auto& expected = GetParam();
    const std::string message = failure([&] { read_xlsx_list(fixture(expected.file)); });
    EXPECT_THAT(message, StartsWith("无法读取工作簿“" + std::string(expected.file) + "”："));
    for (const char* part : expected.message_parts) EXPECT_THAT(message, HasSubstr(part));
}

INSTANTIATE_TEST_SUITE_P(
    fixtures, xlsx_errors,
    ::testing::Values(
        bad_workbook{"truncated.xlsx", {"不完整或已损坏"}},
        bad_workbook{"corrupt.xlsx", {"xl/worksheets/sheet1.xml 已损坏"}},
        // 20 MB of XML in a 22 KB file whose headers claim 200 bytes: stopped past them
        bad_workbook{"zip_bomb.xlsx",
                     {"xl/workbook.xml 解压后超过压缩包中记录的大小（200 字节），已停止读取"}},
        // a valid sheet followed by 16 MB of spaces, declared as 1,000 bytes
        bad_workbook{"sheet_bomb.xlsx",
                     {"xl/worksheets/sheet1.xml 解压后超过压缩包中记录的大小（1000 字节）"}},
        bad_workbook{"doctype.xlsx", {"xl/worksheets/sheet1.xml", "DOCTYPE"}},
        bad_workbook{"malformed.xlsx", {"xl/worksheets/sheet1.xml", "XML 格式错误（第 2 行"}},
        bad_workbook{"missing_sheet.xlsx",
                     {"找不到工作表“名单”的内容", "xl/worksheets/sheet9.xml"}},
        bad_workbook{"bad_index.xlsx",
                     {"工作表“名单”的 B3", "共享字符串编号“7”超出范围（共 2 个）"}},
        bad_workbook{"bad_number.xlsx", {"工作表“名单”的 A2", "“12abc”"}},
        bad_workbook{"row_limit.xlsx", {"工作表“名单”的行号", "“1048577”"}},
        bad_workbook{"cell_order.xlsx", {"工作表“名单”的 B1", "顺序错乱"}},
        // two entries match one part name: which one did the writer mean?
        bad_workbook{"duplicate_exact.xlsx", {"压缩包中有两个 xl/worksheets/sheet1.xml"}},
        bad_workbook{"duplicate_case.xlsx",
                     {"有两个 xl/worksheets/sheet1.xml", "“XL/Worksheets/Sheet1.xml”"}},
        bad_workbook{"duplicate_backslash.xlsx",
                     {"有两个 xl/worksheets/sheet1.xml", "xl\\worksheets\\sheet1.xml"}},
        bad_workbook{"declared_size.xlsx",
                     {"xl/workbook.xml 解压后超过 16 MB（压缩包中记录的大小）"}},
        // 51 MB of shared strings from 58 KB
        bad_workbook{"strings_bomb.xlsx", {"共享字符串超过 48 MB"}},
        // each part within its bounds, 320 MB of spaces in 320 KB all the same
        bad_workbook{"inflation_bomb.xlsx",
                     {"读到 xl/worksheets/sheet1.xml 时，工作簿解压后的内容已超过 276 MB"}},
        // a central directory of 300,000 entries, refused before it is read
        bad_workbook{"many_entries.xlsx", {"压缩包记录了 300000 个文件", "最多 262144 个"}}));

TEST(xlsx_errors, cells_that_clean_far_past_the_file_fail_naming_it) {
    // 55 cells, 9 KB in the file, that NFKC makes a megabyte each
    EXPECT_EQ(failure([] { load_accounts(fixture("nfkc_bomb.xlsx")); }),
              "文件“nfkc_bomb.xlsx”中的账号清洗后总长超过 48 MB，不像是账号名单，无法导入");
}

TEST(xlsx_errors, a_file_that_changes_size_while_read_says_so) {
    const auto path = fixture("libreoffice.xlsx");
    const auto size = std::filesystem::file_size(path);
    // measured before another program shortened or lengthened it
    for (const auto measured : {size + 100, size - 100}) {
        try {
            const auto zip =
                xlsx::workbook_zip::open_stream(std::ifstream(path, std::ios::binary), measured);
            zip.require_unchanged();
            ADD_FAILURE() << measured;
        } catch (const xlsx::workbook_problem& e) {
            EXPECT_THAT(e.what(), HasSubstr("在读取过程中大小发生了变化")) << measured;
        }
    }
}

TEST(xlsx_errors, a_worksheet_without_cells_has_no_columns) {
    EXPECT_EQ(failure([] { read_xlsx_list(fixture("empty_sheet.xlsx")); }), "表格没有列");
}

TEST(xlsx_errors, files_that_are_no_zip_say_what_they_may_be) {
    const auto message = [](const std::string& bytes) {
        return failure([&] { read_xlsx_bytes(bytes, "名单.xlsx"); });
    };
    EXPECT_THAT(message("账号\n13800138000\n"), HasSubstr("不是 zip 压缩包"));
    EXPECT_THAT(message(""), HasSubstr("不是 zip 压缩包"));
    EXPECT_THAT(
        message(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0')),
        HasSubstr("密码"));
}

TEST(xlsx_reads, another_sheet_by_position_or_name_and_every_sheet_offered) {
    // Chart, 名单, Other: the first worksheet is the second sheet.
    const auto file = fixture("sheet_order.xlsx");
    const account_list first = read_xlsx_list(file);
    EXPECT_EQ(first.sheet, 1u);
    ASSERT_EQ(first.sheets.size(), 3u);
    EXPECT_EQ(first.sheets[0].name, "Chart");
    EXPECT_EQ(first.sheets[0].kind, sheet_kind::chart);
    EXPECT_EQ(first.sheets[2].kind, sheet_kind::worksheet);
    for (const sheet_choice& other :
         {sheet_choice{std::size_t{2}}, sheet_choice{"Other"}, sheet_choice{"OTHER"}}) {
        const account_list list = read_xlsx_list(file, {.sheet = other});
        EXPECT_EQ(list.sheet, 2u);
        EXPECT_THAT(list.accounts, ElementsAreArray({"OTHER"}));
    }
    const std::string sheets =
        "工作簿共 3 张：第 1 张“Chart”（图表）、第 2 张“名单”、第 3 张“Other”";
    EXPECT_EQ(failure([&] { read_xlsx_list(file, {.sheet = std::size_t{0}}); }),
              "第 1 张“Chart”是图表，没有可以读取的单元格；" + sheets);
    EXPECT_EQ(failure([&] { read_xlsx_list(file, {.sheet = std::size_t{3}}); }),
              "没有第 4 张工作表；" + sheets);
    EXPECT_EQ(failure([&] { read_xlsx_list(file, {.sheet = "名册"}); }),
              "没有名为“名册”的工作表；" + sheets);
    // Another sheet follows the same cell rules, the column choice included.
    EXPECT_THAT(
        read_xlsx_list(fixture("cover_sheet.xlsx"), {.column = "手机号", .sheet = std::size_t{1}})
            .accounts,
        ElementsAreArray({"13800000001", "13800000002", "13800000003"}));
}

TEST(xlsx_reads, a_first_sheet_without_accounts_names_the_sheet_with_data) {
    // A cover note of one cell: a header and no data row.
    const account_list cover = read_xlsx_list(fixture("cover_sheet.xlsx"));
    EXPECT_EQ(cover.raw_count, 0u);
    EXPECT_EQ(cover.hints.sheet_with_data, 1u);
    EXPECT_EQ(read_xlsx_list(fixture("sheet_order.xlsx")).hints.sheet_with_data, std::nullopt);

    // No cell at all: it fails as it always did, with the sheets to choose from.
    try {
        read_xlsx_list(fixture("empty_first.xlsx"));
        ADD_FAILURE();
    } catch (const empty_first_sheet_error& e) {
        EXPECT_STREQ(e.what(), "表格没有列");
        EXPECT_EQ(e.sheets.size(), 2u);
        EXPECT_EQ(e.sheet_with_data, 1u);
    }
    EXPECT_EQ(failure([] { read_xlsx_list(fixture("empty_first.xlsx"), {.sheet = "空白"}); }),
              "无法读取工作簿“empty_first.xlsx”：第 1 张工作表“空白”是空的，没有可以读取的单元格");
    // A workbook of one sheet keeps its plain failure.
    EXPECT_THROW(read_xlsx_list(fixture("empty_sheet.xlsx")), load_error);
}

TEST(xlsx_reads, numbers_as_their_format_and_a_spreadsheet_show_them) {
    const account_list list = read_xlsx_list(fixture("number_formats.xlsx"));
    EXPECT_THAT(list.accounts,
                ElementsAreArray({"0005968828", "0005968829", "5968830", "622848012345678000",
                                  "00622848012345678000", "-0012", "12.5", "12345678901"}));
    EXPECT_EQ(list.imprecise.count, 2u);
}

TEST(xlsx_reads, the_sheet_tells_how_far_it_is_read_and_stops_when_called_off) {
    struct recorder : read_progress {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
        void advanced(std::uint64_t done, std::uint64_t total) override {
            seen.emplace_back(done, total);
        }
    } progress;
    {
        const read_progress_scope scope(&progress);
        EXPECT_EQ(load_accounts(fixture("long_sheet.xlsx")).raw_count, 149u);
    }
    ASSERT_GE(progress.seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.seen.begin(), progress.seen.end()));
    EXPECT_EQ(progress.seen.back().first, progress.seen.back().second) << "the whole sheet";
    // Without a scope nobody is told; with the work called off, the load stops unanswered.
    const std::size_t reports = progress.seen.size();
    std::atomic<bool> cancelled{true};
    const cancel_scope cancel(&cancelled);
    EXPECT_THROW(load_accounts(fixture("long_sheet.xlsx")), work_cancelled);
    EXPECT_EQ(progress.seen.size(), reports);
}

TEST(xlsx_reads, bytes_in_memory_like_the_file) {
    const account_list list =
        read_xlsx_bytes(read_bytes(fixture("libreoffice.xlsx")), "libreoffice.xlsx");
    EXPECT_EQ(list.raw_count, 5u);
    EXPECT_EQ(list.accounts.size(), 4u);
}

TEST(load_accounts, workbook_with_a_chinese_file_name) {
    temp_dir dir;
    const auto path = dir.write("客户名单（三月）.xlsx", read_bytes(fixture("libreoffice.xlsx")));
    EXPECT_EQ(load_accounts(path).accounts.size(), 4u);
    EXPECT_THAT(failure([&] { load_accounts(dir.write("坏的.XLSX", "PK\x03\x04 broken")); }),
                StartsWith("无法读取工作簿“坏的.XLSX”："));
    std::filesystem::create_directory(dir.path() / u8"文件夹.xlsx");
    EXPECT_THAT(failure([&] { load_accounts(dir.path() / u8"文件夹.xlsx"); }), HasSubstr("文件夹"));
    EXPECT_THAT(failure([&] { load_accounts(dir.path() / u8"没有.xlsx"); }),
                HasSubstr("找不到文件“没有.xlsx”"));
}

}  // namespace
}  // namespace quillmere
