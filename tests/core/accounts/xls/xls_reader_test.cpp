#include "core/accounts/xls/xls_reader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/accounts/load_accounts.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/sheet_choice.hpp"
#include "tests/support/temp_dir.hpp"

namespace quillmere {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Row number and cell texts.
using sheet_rows = std::vector<std::pair<std::size_t, std::vector<std::string>>>;

std::filesystem::path fixture_path(const std::string& name) {
    return std::filesystem::path(QUILLMERE_TEST_DIR) / name;
}

std::string fixture(const std::string& name) {
    std::ifstream in(fixture_path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

sheet_rows read_rows(const std::string& name, std::vector<std::string>* imprecise = nullptr) {
    sheet_rows rows;
    read_xls_rows(fixture(name), name,
                  {.add_row = [&](std::vector<table_cell>& cells, std::size_t row) {
                      std::vector<std::string> texts;
                      for (std::size_t c = 0; c < cells.size(); ++c) {
                          texts.push_back(cells[c].text);
                          if (cells[c].imprecise_number && imprecise) {
                              imprecise->push_back(cell_name(c, row));
                          }
                      }
                      rows.emplace_back(row, texts);
                  }});
    return rows;
}

std::string failure(const std::string& bytes, const std::string& name,
                    const load_options& options = {}) {
    try {
        read_xls_bytes(bytes, name, options);
    } catch (const load_error& e) {
        return e.what();
    }
    return "(loaded)";
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// How each fixture made from sources/workbook.fods holds its first sheet.
enum class calc_fixture {
    libreoffice,
    gnumeric,               // without the 5,000-character formula result
    gnumeric_recalculated,  // gnumeric's own formulas give #N/A for #NUM!, #NULL!, #NAME?
};

// LibreOffice stores TRUE and FALSE typed into cells as the numbers 1 and 0 (only formula
// results keep the boolean type).
sheet_rows calc_workbook(calc_fixture fixture) {
    const bool recalculated = fixture == calc_fixture::gnumeric_recalculated;
    sheet_rows rows{
        {1, {"姓名", "账号", "金额", "日期", "备注"}},
        {2, {"张三", "13800138000", "1234.5", "2024-01-01 00:00:00", "1"}},
        {3, {"李四", "AB12CD34", "-0.1", "2024-01-01 12:30:45", "0"}},
        {5, {"王五", "AB12CD35", "#DIV/0!", "2024-02-29 00:00:00", "TRUE"}},
        {6, {"", "13900139000", "", "Müller €5", "", "", "远处的格"}},
        {7, {"赵六", "13800138001", "#N/A", "0"}},
        {8,
         {"钱七", "123456789012346000", recalculated ? "#N/A" : "#NUM!", "",
          "0.30000000000000004"}},
        {9, {"孙八", "AB12CD99", "#VALUE!", "#REF!", recalculated ? "#N/A" : "#NULL!"}},
        {11, {"周九", "-42", "1.5e-05", recalculated ? "#N/A" : "#NAME?"}},
    };
    if (fixture == calc_fixture::libreoffice) rows.back().second.push_back(repeated("账", 5000));
    return rows;
}

TEST(read_xls_rows, every_kind_of_cell_from_libreoffice_and_gnumeric) {
    // fragmented.xls holds the same workbook stream in sectors out of order; gnumeric_biff5.xls
    // is Excel 95 (BIFF5) in code page 936, with its workbook stream in the compound file's
    // mini stream; the bare_ ones are workbook streams without their compound file.
    for (const auto& [name, kind] : std::vector<std::pair<std::string, calc_fixture>>{
             {"libreoffice.xls", calc_fixture::libreoffice},
             {"fragmented.xls", calc_fixture::libreoffice},
             {"bare_biff8.xls", calc_fixture::libreoffice},
             {"gnumeric.xls", calc_fixture::gnumeric},
             {"gnumeric_biff5.xls", calc_fixture::gnumeric_recalculated},
             {"bare_biff5.xls", calc_fixture::gnumeric_recalculated}}) {
        SCOPED_TRACE(name);
        std::vector<std::string> imprecise;
        EXPECT_EQ(read_rows(name, &imprecise), calc_workbook(kind));
        EXPECT_THAT(imprecise, ElementsAre("B8", "E8"));  // 0.1 + 0.2 has 17 digits too
    }
}

TEST(read_xls_rows, numbers_booleans_errors_and_1904_dates_from_xlwt) {
    const sheet_rows expected{
        {1, {"账号", "金额", "日期", "其他"}},
        {2, {"13800138000", "12345", "2024-01-01 00:00:00", "TRUE"}},
        {3, {"AB12CD34", "12.34", "2024-02-29 12:30:45", "FALSE"}},
        {4, {"13900139000", "-7", "0.1", "#DIV/0!"}},
        {5, {"1", "2", "3", "4"}},
        {6, {"123456789012346000", "0.5", "1e-07", "42"}},
        {7, {"", "", "", "#N/A"}},
        {8, {"AB12CD99"}},
    };
    EXPECT_EQ(read_rows("xlwt_numbers.xls"), expected);
    // The same cells with two records swapped out of row order.
    EXPECT_EQ(read_rows("reordered.xls"), expected);
    // The same file whose header declares more allocation-table sectors than the file has.
    EXPECT_EQ(read_rows("fat_count_too_large.xls"), expected);
}

TEST(read_xls_rows, excel_2_to_4_documents_by_the_same_cell_rules) {
    // Code page 936 texts, a date format, "0.00", booleans, an error value, a formula's string
    // and number results; the BIFF4 ones count dates from 1904, and the workbook's worksheet
    // follows a macro sheet and takes its code page from the workbook.
    const sheet_rows expected{
        {1, {"账号", "日期", "其他"}},
        {2, {"13800138000", "2024-03-05 00:00:00", "TRUE"}},
        {3, {"AB12CD34", "0.5", "#N/A"}},
        {4, {"1001", "", "12.5"}},
    };
    // excel2_later_labels.xls holds its texts in the LABEL records of Excel 3.0 on.
    for (const char* name : {"excel2_sheet.xls", "excel2_later_labels.xls", "excel3_sheet.xls",
                             "excel4_sheet.xls", "excel4_workbook.xls"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_rows(name), expected);
    }
}

// As xlwt_fixtures.py writes them.
std::vector<std::string> strings_row(int i) {
    char account[16];
    std::snprintf(account, sizeof account, "KH%06d", i);
    return {account, repeated("客户名称", i % 9 + 1) + std::to_string(i),
            "note-" + std::to_string(i) + "-" + std::string(i * 7 % 200, 'x')};
}

TEST(read_xls_rows, shared_strings_split_across_continue_records) {
    sheet_rows expected{{1, {"账号", "名称", "备注"}}};
    for (int i = 1; i <= 200; ++i) expected.emplace_back(i + 1, strings_row(i));
    EXPECT_EQ(read_rows("xlwt_strings.xls"), expected);
}

TEST(load_accounts, xls_account_column_from_a_path) {
    testing::temp_dir dir;
    const auto path = dir.write("客户名单.XLS", fixture("libreoffice.xls"));
    const account_list list = load_accounts(path);
    ASSERT_TRUE(list.column.has_value());
    EXPECT_EQ(list.column->index, 1u);
    EXPECT_EQ(list.column->header, "账号");
    EXPECT_EQ(list.raw_count, 8u);
    EXPECT_THAT(list.accounts, ElementsAre("13800138000", "AB12CD34", "AB12CD35", "13900139000",
                                           "13800138001", "123456789012346000", "AB12CD99", "-42"));
    EXPECT_EQ(list.imprecise.count, 1u);
    EXPECT_EQ(list.imprecise.first_cell, "B8");
}

TEST(load_accounts, xls_rows_past_the_column_choice_keep_their_accounts) {
    const account_list list = read_xls_bytes(fixture("xlwt_strings.xls"), "s.xls");
    EXPECT_EQ(list.raw_count, 200u);
    ASSERT_EQ(list.accounts.size(), 200u);
    for (int i = 1; i <= 200; ++i) EXPECT_EQ(list.accounts[i - 1], strings_row(i)[0]);
}

TEST(load_accounts, xls_records_that_writers_get_wrong_lose_no_cell) {
    struct loaded {
        std::string name;
        std::size_t raw_count;
        std::vector<std::string> accounts;
    };
    const std::vector<std::string> shared{"AB12CD34", "KH000001"};
    const std::vector<loaded> cases{
        // a FORMULA record under Excel 4.0's number, alone in its row
        {"formula_biff4_number.xls", 3, {"1", "2", "3"}},
        {"sst_flags_only_continue.xls", 2, shared},
        {"label_without_option_byte.xls", 2, {"111", "333"}},
        // a cut number format is no date format; the built-in date format still is
        {"format_length_mismatch.xls", 2, {"45356", "2024-03-0500:00:00"}},
        {"sst_count_zero.xls", 2, shared},
        {"sst_count_small.xls", 2, shared},
        {"sst_leftover_bytes.xls", 2, shared},
        // row 1 is the header even when empty; the empty row 5 is no row
        {"blank_first_row.xls", 4, {"111", "222", "333", "444"}},
        {"excel2_sheet.xls", 3, {"13800138000", "AB12CD34", "1001"}},
        {"excel4_workbook.xls", 3, {"13800138000", "AB12CD34", "1001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const account_list list = read_xls_bytes(fixture(c.name), c.name);
        EXPECT_EQ(list.raw_count, c.raw_count);
        EXPECT_THAT(list.accounts, ::testing::ElementsAreArray(c.accounts));
    }
}

TEST(load_accounts, xls_reads_the_first_worksheet_even_when_it_is_empty) {
    EXPECT_EQ(failure(fixture("xlwt_empty_first_sheet.xls"), "e.xls"), "表格没有列");
    try {
        read_xls_bytes(fixture("xlwt_empty_first_sheet.xls"), "e.xls");
        ADD_FAILURE();
    } catch (const empty_first_sheet_error& e) {
        EXPECT_EQ(e.sheet_with_data, 1u);
    }
}

TEST(load_accounts, xls_another_sheet_by_the_same_cell_rules) {
    const std::string book = fixture("xlwt_sheets.xls");
    // 说明 holds a header only; 名单 has data; 号码 pads its numbers with zeros.
    const account_list cover = read_xls_bytes(book, "s.xls");
    EXPECT_EQ(cover.raw_count, 0u);
    EXPECT_EQ(cover.hints.sheet_with_data, 1u);
    ASSERT_EQ(cover.sheets.size(), 3u);
    EXPECT_EQ(cover.sheets[2].name, "号码");

    const account_list listed = read_xls_bytes(book, "s.xls", {.sheet = "名单"});
    EXPECT_THAT(listed.accounts, ElementsAre("1", "2", "3"));
    EXPECT_TRUE(listed.hints.row_numbers);
    EXPECT_EQ(listed.hints.meant_column, 2u);
    EXPECT_THAT(
        read_xls_bytes(book, "s.xls", {.column = std::size_t{2}, .sheet = std::size_t{1}}).accounts,
        ElementsAre("13800000001", "13800000002", "13800000003"));

    const account_list numbers = read_xls_bytes(book, "s.xls", {.sheet = std::size_t{2}});
    EXPECT_THAT(numbers.accounts, ElementsAre("0005968828", "0005968829", "622848012345678000"));
    EXPECT_EQ(numbers.imprecise.count, 1u);
    EXPECT_THAT(failure(book, "s.xls", {.sheet = std::size_t{5}}),
                ::testing::HasSubstr("没有第 6 张工作表；工作簿共 3 张：第 1 张“说明”"));
}

TEST(read_xls_bytes, unreadable_files_fail_naming_the_file_and_the_fault) {
    struct bad_file {
        std::string name;
        std::string bytes;
        std::string fault;
    };
    const std::vector<bad_file> cases{
        {"libreoffice_password.xls", fixture("libreoffice_password.xls"),
         "文件已加密（设置了打开密码），请在表格程序中取消密码"},
        {"truncated.xls", fixture("truncated.xls"), "文件不完整"},
        {"bad_fat.xls", fixture("bad_fat.xls"), "文件结构已损坏（扇区链指向文件之外）"},
        {"fat_cycle.xls", fixture("fat_cycle.xls"), "文件结构已损坏（扇区链出现循环）"},
        {"no_workbook.xls", fixture("no_workbook.xls"), "文件里没有工作簿数据"},
        {"wide_column.xls", fixture("wide_column.xls"),
         "工作表“号码”第 2 行第 301 列超出了 .xls 的 256 列上限"},
        // a cell in a record this version does not define is not passed over
        {"unknown_cell_record.xls", fixture("unknown_cell_record.xls"),
         "工作表“名单”的单元格 B3 使用了无法识别的记录类型（0x0002）"},
        // a cell's own text cut off, in its record or in the shared strings
        {"label_cut.xls", fixture("label_cut.xls"), "工作簿数据已损坏（文字记录不完整）"},
        {"sst_cut_string.xls", fixture("sst_cut_string.xls"), "工作表“名单”的单元格 A2 数据已损坏"},
        // the allocation table's sector that the workbook's chains need lies past the end
        {"fat_sector_missing.xls", fixture("fat_sector_missing.xls"), "文件不完整"},
        // BIFF8 records declared as BIFF5: the sheet name is read in the form its record holds
        {"biff5_declared.xls", fixture("biff5_declared.xls"), "工作表“名单”的单元格 A1 数据已损坏"},
        {"header.xls", fixture("libreoffice.xls").substr(0, 300), "文件不完整"},
        {"web.xls", "<table><tr><td>账号</td></tr></table>", "不是 Excel 97-2003 工作簿"},
        {"text.xls", "账号\n13800138000\n", "不是 Excel 97-2003 工作簿"},
        {"empty.xls", "", "不是 Excel 97-2003 工作簿"},
        {"renamed.xls", fixture("libreoffice.xls").replace(0, 8, "PK\x03\x04\x14\x00\x06\x00"),
         "请把扩展名改为 .xlsx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = failure(c.bytes, c.name);
        EXPECT_THAT(message, StartsWith("无法读取工作簿“" + c.name + "”："));
        EXPECT_THAT(message, HasSubstr(c.fault));
    }
}

}  // namespace
}  // namespace quillmere
