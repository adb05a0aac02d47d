#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/accounts/account_list.hpp"
#include "core/accounts/account_positions.hpp"
#include "core/reconcile/result_row.hpp"

namespace quillmere {

// The program-wide state: the two imported lists and the rows of the last check. The desktop
// program owns exactly one for its whole run; the windows keep their own widget handles.
struct app_state {
    packed_accounts correct_accounts;  // database list: unique, first-seen order
    account_positions correct_set;     // the same accounts, for membership tests
    std::size_t correct_raw_count = 0;
    packed_accounts client_accounts;  // client list: unique, first-seen order
    std::size_t client_raw_count = 0;
    std::vector<result_row> all_rows;  // rows of the last check, in client order
};

// Replaces the database list and its count, and correct_set: the set the list came with, or one
// built anew when it came without (a list made by hand). When it throws (out of memory), the
// state is exactly as it was.
void set_correct_list(app_state& state, account_list list);
// Replaces the client list and its count; cannot fail.
void set_client_list(app_state& state, account_list list);

bool in_correct_set(const app_state& state, std::string_view account);

}  // namespace quillmere
