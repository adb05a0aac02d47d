#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/accounts/load_accounts.hpp"
#include "tests/support/temp_dir.hpp"

namespace quillmere {
namespace {

using testing::temp_dir;

// account, first line or row in its file, how many records held it
struct origin {
    std::string account;
    std::uint32_t line;
    std::uint32_t count;

    bool operator==(const origin&) const = default;
};

void PrintTo(const origin& o, std::ostream* out) {
    *out << o.account << "@" << o.line << "x" << o.count;
}

std::vector<origin> origins_of(const std::filesystem::path& file) {
    const account_list list = load_accounts(file);
    std::vector<origin> origins;
    for (std::size_t i = 0; i < list.accounts.size(); ++i) {
        origins.push_back({std::string(list.accounts[i]), list.accounts.origins.first_line(i),
                           list.accounts.origins.occurrence_count(i)});
    }
    return origins;
}

std::filesystem::path fixture(const std::string& relative) {
    return std::filesystem::path(QUILLMERE_TEST_DIR) / relative;
}

TEST(account_origins, text_lines_count_blank_lines_and_every_line_ending) {
    temp_dir dir;
    // lines: 1 A1, 2 blank, 3 B2, 4 A1 (cleans to A1), 5 C3 after a lone CR, 6 blank, 7 A1
    const auto file = dir.write("list.txt", "A1\n\nB2\r\n A1.\rC3\n   \nA1");
    EXPECT_EQ(origins_of(file), (std::vector<origin>{{"A1", 1, 3}, {"B2", 3, 1}, {"C3", 5, 1}}));
}

TEST(account_origins, a_csv_record_is_found_on_the_line_it_starts) {
    temp_dir dir;
    // line 1 header; 2-3 one record whose quoted note spans two lines; 4 blank (no record);
    // 5 X9; 6-8 a record of three lines; 9 A1 again
    const auto file = dir.write("list.csv",
                                "账号,备注\n"
                                "A1,\"第一行\n第二行\"\n"
                                "\n"
                                "X9,\n"
                                "B2,\"a\r\nb\rc\"\n"
                                "A1,x\n");
    EXPECT_EQ(origins_of(file), (std::vector<origin>{{"A1", 2, 2}, {"X9", 5, 1}, {"B2", 6, 1}}));
}

TEST(account_origins, worksheet_rows_count_the_empty_rows) {
    // 111, 222, 333 in rows 2 to 4, an empty text in row 5, 444 in row 6
    const std::vector<origin> expected{{"111", 2, 1}, {"222", 3, 1}, {"333", 4, 1}, {"444", 6, 1}};
    EXPECT_EQ(origins_of(fixture("xlsx/fixtures/blank_first_row.xlsx")), expected);
    EXPECT_EQ(origins_of(fixture("xls/blank_first_row.xls")), expected);
    // rows 1 and 2 hold nothing; 账号 in B3, rows 5 and 6 absent, K2 in B7, K3 in B11
    EXPECT_EQ(origins_of(fixture("xlsx/fixtures/sparse.xlsx")),
              (std::vector<origin>{
                  {"账号", 3, 1}, {"123456789012346000", 4, 1}, {"K2", 7, 1}, {"K3", 11, 1}}));
}

}  // namespace
}  // namespace quillmere
