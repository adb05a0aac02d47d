#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/accounts/account_list.hpp"
#include "core/accounts/account_positions.hpp"
#include "core/check_sources.hpp"
#include "core/reconcile/result_row.hpp"

namespace quillmere {

// The program-wide state: the two imported lists and the rows of the last check. The desktop
// program owns exactly one for its whole run; the windows keep their own widget handles.
struct app_state {
    packed_accounts database_accounts;  // database list: unique, first-seen order
    account_positions database_set;     // the same accounts, for membership tests
    std::size_t database_raw_count = 0;
    // First line of each database account (no counts); shared, as the client's, with the checks
    // that read them.
    std::shared_ptr<const account_origins> database_origins = std::make_shared<account_origins>();
    packed_accounts client_accounts;  // client list: unique, first-seen order
    std::size_t client_raw_count = 0;
    // First line and count of each client account; shared with the check that read them, whose
    // rows keep showing them after another client list is imported.
    std::shared_ptr<const account_origins> client_origins = std::make_shared<account_origins>();
    // The rows of the last check, in client order, and where their accounts came from. Shared
    // with the result window that shows them, which keeps them for as long as it lives, however
    // soon a later check replaces these. Never null.
    std::shared_ptr<std::vector<result_row>> all_rows = std::make_shared<std::vector<result_row>>();
    std::shared_ptr<const check_sources> all_sources = std::make_shared<const check_sources>();
};

// Replaces the database list and its count, and database_set: the set the list came with, or one
// built anew when it came without (a list made by hand). When it throws (out of memory), the
// state is exactly as it was.
void set_database_list(app_state& state, account_list list);
// Replaces the client list and its count. When it throws (out of memory), the state is exactly
// as it was.
void set_client_list(app_state& state, account_list list);

// Replaces the rows of the last check and where their accounts came from. When it throws (out of
// memory), the state is exactly as it was.
void set_check_rows(app_state& state, std::vector<result_row> rows, check_sources sources);

}  // namespace quillmere
