#include "core/app_state.hpp"

#include <type_traits>
#include <utility>

namespace quillmere {

// Once the new set exists, storing the list must not fail halfway.
static_assert(std::is_nothrow_move_assignable_v<account_positions>);
static_assert(std::is_nothrow_move_assignable_v<packed_accounts>);

void set_database_list(app_state& state, account_list list) {
    // A set to build is built first, the only step that can fail (out of memory): a failure
    // leaves the old list, set and count exactly as they were. Positions stay valid across the
    // move.
    account_positions set = std::move(list.accounts.positions);
    if (set.size() != list.accounts.size()) set.rebuild(list.accounts);
    // Only the client's counts are shown: the database's would hold memory for nothing.
    auto origins = std::make_shared<account_origins>();
    origins->first_lines = std::move(list.accounts.origins.first_lines);
    origins->pasted = list.accounts.origins.pasted;
    state.database_accounts = std::move(static_cast<packed_accounts&>(list.accounts));
    state.database_set = std::move(set);
    state.database_raw_count = list.raw_count;
    state.database_origins = std::move(origins);
}

void set_client_list(app_state& state, account_list list) {
    auto origins = std::make_shared<const account_origins>(std::move(list.accounts.origins));
    state.client_accounts = std::move(static_cast<packed_accounts&>(list.accounts));
    state.client_raw_count = list.raw_count;
    state.client_origins = std::move(origins);
}

void set_check_rows(app_state& state, std::vector<result_row> rows, check_sources sources) {
    auto shared_rows = std::make_shared<std::vector<result_row>>(std::move(rows));
    auto shared_sources = std::make_shared<const check_sources>(std::move(sources));
    state.all_rows = std::move(shared_rows);
    state.all_sources = std::move(shared_sources);
}

bool in_database_set(const app_state& state, std::string_view account) {
    return state.database_set.contains(state.database_accounts, account);
}

}  // namespace quillmere
