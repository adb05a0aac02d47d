#include "core/check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "core/accounts/load_accounts.hpp"
#include "core/support/work_progress.hpp"
#include "tests/support/classify_account.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/worker_fault.hpp"

namespace quillmere {
namespace {

account_list list_of(std::size_t raw_count, const std::vector<std::string>& accounts) {
    account_list list;
    list.raw_count = raw_count;
    static_cast<packed_accounts&>(list.accounts) = packed_accounts(accounts);
    return list;
}

app_state state_with(const std::vector<std::string>& database,
                     const std::vector<std::string>& client) {
    app_state state;
    set_database_list(state, list_of(database.size() + 1, database));
    set_client_list(state, list_of(client.size(), client));
    return state;
}

TEST(run_check, stores_the_rows_of_the_two_lists_and_the_summary_counts_them) {
    app_state state = state_with({"AB12CD34", "AB12CD35"}, {"AB12CD36", "AB12CD34", "QQ"});
    run_check(state);
    ASSERT_EQ(state.all_rows->size(), 3u);
    EXPECT_EQ((*state.all_rows)[0].db_account, "AB12CD34");
    EXPECT_EQ((*state.all_rows)[2].id, 2u);
    EXPECT_EQ(
        test::classify_account("AB12CD36", state.database_accounts, state.database_set).status,
        row_status::suspect);
    EXPECT_EQ(
        summary_text(state),
        "数据库唯一号码：2    客户唯一号码：3    正确：1    疑似错误：1    数据库无此账户：1");
}

TEST(run_check, a_check_that_fails_keeps_the_earlier_rows_and_their_corrections) {
    app_state state = state_with({"AB12CD34"}, {"AB12CD35", "QQ"});
    run_check(state);
    (*state.all_rows)[1].final_account = "typed by hand";
    set_client_list(state, list_of(1, {"ZZ"}));
    {
        const testing::worker_fault failing([](std::size_t) { throw std::bad_alloc(); });
        EXPECT_THROW(run_check(state, 2), std::bad_alloc);
    }
    ASSERT_EQ(state.all_rows->size(), 2u);
    EXPECT_EQ((*state.all_rows)[1].final_account, "typed by hand");
}

struct fractions_heard final : work_progress {
    std::vector<double> heard;
    void advanced(double fraction) override { heard.push_back(fraction); }
};

// On one thread every report comes in order: how far the check is only ever grows, from its
// start through both passes of the matching to its last step.
TEST(check_lists, tells_how_far_it_is_in_order_up_to_its_last_step) {
    // Long enough lists for the matcher's indexes, with accounts one and two edits away.
    std::vector<std::string> database, client;
    for (int i = 0; i < 40000; ++i) {
        const std::string account = "P" + std::to_string(20000000 + 7919 * i);
        database.push_back(account);
        std::string changed = account;
        changed[1 + i % 8] = 'X';
        if (i % 3 == 1) changed[1 + (i + 4) % 8] = 'Y';
        client.push_back(i % 3 == 0 ? account : changed);
    }
    const app_state state = state_with(database, client);
    fractions_heard progress;
    check_outcome watched;
    {
        const work_progress_scope scope(&progress);
        watched = check_lists(state, 1);
    }
    EXPECT_EQ(watched.rows.size(), client.size());
    ASSERT_GE(progress.heard.size(), 10u);
    EXPECT_EQ(progress.heard.front(), 0.0);
    EXPECT_EQ(progress.heard.back(), 0.95);
    EXPECT_TRUE(std::is_sorted(progress.heard.begin(), progress.heard.end()));
}

TEST(run_check, rows_keep_where_their_accounts_came_from_after_other_lists_are_imported) {
    testing::temp_dir dir;
    app_state state;
    set_database_list(state, load_accounts(dir.write("db.txt", "X\nAB12CD34\n\nAB12CD35\n")));
    set_client_list(state,
                    load_accounts(dir.write("client.txt", "AB12CD36\nAB12CD34\nAB12CD36\nQQ")));
    run_check(state);
    const auto source = [&](std::size_t id) {
        const row_source s = source_of(*state.all_sources, id);
        return std::vector<std::uint32_t>{s.client_line, s.occurrences, s.database_line};
    };
    const std::vector<std::vector<std::uint32_t>> expected{
        {1, 2, 2},  // suspect: its proposal AB12CD34 is on line 2 of the database file
        {2, 1, 2},  // correct
        {4, 1, 0},  // missing: no database account
    };
    for (std::size_t id = 0; id < expected.size(); ++id) EXPECT_EQ(source(id), expected[id]);

    set_client_list(state, load_accounts(dir.write("other.txt", "\n\nQQ")));
    set_database_list(state, load_accounts(dir.write("db2.txt", "\n\n\nAB12CD34")));
    for (std::size_t id = 0; id < expected.size(); ++id) EXPECT_EQ(source(id), expected[id]);
}

TEST(run_check, missing_rows_say_what_the_database_holds_with_other_leading_zeros) {
    app_state state = state_with({"0005968828", "13800138000"}, {"5968828", "13800138000", "77"});
    run_check(state);
    EXPECT_EQ((*state.all_rows)[0].status, row_status::missing);
    EXPECT_EQ(source_of(*state.all_sources, 0).zero_twin, "0005968828");
    EXPECT_EQ(source_of(*state.all_sources, 2).zero_twin, "");
    EXPECT_EQ(state.all_sources->zero_twin_ids.size(), 1u);
    // Kept beside the rows: another database list does not change what they say.
    set_database_list(state, list_of(1, {"X"}));
    EXPECT_EQ(source_of(*state.all_sources, 0).zero_twin, "0005968828");
}

}  // namespace
}  // namespace quillmere
