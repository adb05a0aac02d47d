#include "core/reconcile/leading_zeros.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmere {
namespace {

struct twin_case {
    const char* client;
    row_status status;
    const char* twin;  // the database account named beside the row, or "" for none
};

TEST(find_zero_twins, names_the_database_number_that_differs_only_in_leading_zeros) {
    const packed_accounts database{"0005968828", "5968829", "005968828", "00000", "A0012", "0042"};
    account_positions set;
    set.rebuild(database);
    const std::vector<twin_case> cases{
        {"5968828", row_status::missing, "0005968828"},   // the first of two in database order
        {"05968828", row_status::missing, "0005968828"},  // other zeros than the database's
        {"0005968829", row_status::missing, "5968829"},   // the client's zeros, not the database's
        {"0", row_status::missing, "00000"},
        {"42", row_status::suspect, ""},              // only missing rows
        {"12", row_status::missing, ""},              // A0012 is not all digits
        {"５９６８８２８", row_status::missing, ""},  // cleaned accounts are ASCII already
        {"7", row_status::missing, ""},
    };
    std::vector<result_row> rows;
    for (const twin_case& c : cases) {
        result_row row;
        row.client_account = c.client;
        row.status = c.status;
        row.id = rows.size();
        rows.push_back(row);
    }
    std::vector<std::string> found(cases.size());
    for (const zero_twin& twin : find_zero_twins(database, set, rows)) {
        found[twin.id] = database[twin.position];
    }
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(found[i], cases[i].twin) << cases[i].client;
    EXPECT_EQ(zero_twin_note("0005968828"), "数据库有 0005968828（表格可能去掉了开头的 0）");
}

}  // namespace
}  // namespace quillmere
