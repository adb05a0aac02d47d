#include "ui/check_ahead.hpp"

#include <atomic>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/worker_fault.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace quillmere::ui::testing {
namespace {

using quillmere::testing::worker_fault;
using ::testing::IsEmpty;

account_list list_of(const std::vector<std::string>& accounts) {
    account_list list;
    list.raw_count = accounts.size();
    static_cast<packed_accounts&>(list.accounts) = packed_accounts(accounts);
    return list;
}

// What the table and the texts show of rows, and where their accounts came from.
std::vector<std::string> shown(const std::vector<result_row>& rows, const check_sources& sources) {
    std::vector<std::string> lines;
    for (const result_row& row : rows) {
        std::string line;
        for (std::string_view field : fields_of(row)) (line += field) += '|';
        const row_source source = source_of(sources, row.id);
        line += std::to_string(source.client_line) + '|' + std::to_string(source.database_line) +
                '|' + alternatives_text(source);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> shown(const check_outcome& outcome) {
    return shown(outcome.rows, outcome.sources);
}

TEST(check_ahead, gives_the_check_of_exactly_the_lists_it_is_given) {
    app_state state;
    set_database_list(state, list_of({"AB12CD34", "XY98ZW76", "AB12CD35"}));
    set_client_list(state, list_of({"AB12CD36", "XY98ZW76", "QQ"}));
    check_ahead ahead;
    EXPECT_EQ(shown(ahead.take_check(state)), shown(check_lists(state))) << "none made ahead";

    ahead.start(state);
    EXPECT_EQ(shown(ahead.take_check(state)), shown(check_lists(state))) << "made ahead";

    // Lists changed after the check was asked for, the way an import changes them or directly.
    ahead.start(state);
    set_client_list(state, list_of({"XY98ZW77", "AB12CD34"}));
    EXPECT_EQ(shown(ahead.take_check(state)), shown(check_lists(state))) << "another client list";
    ahead.start(state);
    set_database_list(state, list_of({"XY98ZW76"}));
    EXPECT_EQ(shown(ahead.take_check(state)), shown(check_lists(state))) << "another database list";
}

TEST(check_ahead, the_latest_lists_asked_for_are_checked) {
    app_state state;
    set_database_list(state, list_of({"AB12CD34"}));
    check_ahead ahead;
    for (const char* client : {"AB12CD35", "AB12CD34", "QQ"}) {
        set_client_list(state, list_of({client}));
        ahead.start(state);
    }
    EXPECT_EQ(shown(ahead.take_check(state)), shown(check_lists(state)));
}

// The seam of worker_fault takes a plain function: what it counts and waits for lives here.
std::atomic<int> workers_started{0};
std::atomic<bool> first_worker_held{false};

// Each check starts its first worker once before its first failure.
std::atomic<int> checks_started{0};

TEST(check_ahead, a_check_ahead_that_fails_fails_the_press_once_without_checking_again) {
    app_state state;
    set_database_list(state, list_of({"AB12CD34"}));
    set_client_list(state, list_of({"AB12CD35"}));
    check_ahead ahead;
    checks_started = 0;
    {
        const worker_fault failing([](std::size_t worker) {
            if (worker == 0) ++checks_started;
            throw std::bad_alloc();
        });
        ahead.start(state);
        EXPECT_THROW((void)ahead.take_check(state), std::bad_alloc);
    }
    EXPECT_EQ(checks_started.load(), 1);
    // The failure was given: the next press checks again.
    EXPECT_EQ(shown(ahead.take_check(state)), shown(check_lists(state)));
}

TEST(check_ahead, a_check_under_way_is_called_off_when_newer_lists_are_asked_for) {
    app_state state;
    set_database_list(state, list_of({"AB12CD34", "XY98ZW76"}));
    set_client_list(state, list_of({"AB12CD35", "QQ"}));
    const auto count_workers = [](std::size_t) { ++workers_started; };
    {
        const worker_fault counting(count_workers);
        (void)check_lists(state);
    }
    const int whole_check = workers_started.exchange(0);

    check_ahead ahead;
    check_outcome made;
    {
        // The first worker of the first check waits until newer lists have been asked for.
        first_worker_held = true;
        const worker_fault holding([](std::size_t) {
            if (workers_started++ == 0) {
                while (first_worker_held) std::this_thread::yield();
            }
        });
        ahead.start(state);
        while (workers_started == 0) std::this_thread::yield();
        set_client_list(state, list_of({"AB12CD36", "XY"}));
        ahead.start(state);
        first_worker_held = false;
        made = ahead.take_check(state);
    }
    EXPECT_EQ(shown(made), shown(check_lists(state)));
    // The lists are of the same sizes, so a check of each starts as many workers: the first
    // stopped long before its last.
    EXPECT_LT(workers_started.load(), 2 * whole_check);
}

// However the lists changed since the last import, the press shows the check of the lists it
// sees. (A check ahead that failed is the failed check's test.)
TEST_F(ui_test, the_press_shows_the_check_of_the_lists_it_sees) {
    import("import_database_button", "database.txt", sample_database);
    import("import_client_button", "client.txt", sample_client);
    struct change {
        const char* what;
        std::function<void()> make;
    };
    for (const change& c : {
             change{"both lists imported", [] {}},
             change{"nothing changed since the last press", [] {}},
             change{"a client list imported",
                    [this] { import("import_client_button", "c.txt", "XY98ZW77\nQQ\n"); }},
             change{"a database list imported",
                    [this] { import("import_database_button", "d.txt", "QQ\nXY98ZW7\n"); }},
             change{"a client list imported, then another stored",
                    [this] {
                        import("import_client_button", "c.txt", "XY98ZW77\nQQ\n");
                        set_client_list(state, list_of({"QQ1", "XY98ZW7"}));
                    }},
             change{"a client list imported, then its accounts stored without their lines",
                    [this] {
                        import("import_client_button", "c.txt", "\nXY98ZW77\nQQ\n");
                        set_client_list(state, list_of({"XY98ZW77", "QQ"}));
                    }},
             change{"a database list imported, then another stored",
                    [this] {
                        import("import_database_button", "d.txt", "QQ\nXY98ZW7\n");
                        set_database_list(state, list_of({"QQ2"}));
                    }},
         }) {
        SCOPED_TRACE(c.what);
        c.make();
        dialogs.log.clear();
        click_main("start_button");
        EXPECT_THAT(dialogs.log, IsEmpty());
        ASSERT_TRUE(ui.result_window);
        EXPECT_EQ(shown(*state.all_rows, *state.all_sources), shown(check_lists(state)));
        EXPECT_EQ(table_rows(), static_cast<int>(state.client_accounts.size()));
    }
}

}  // namespace
}  // namespace quillmere::ui::testing
