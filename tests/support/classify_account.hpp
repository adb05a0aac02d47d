#pragma once

#include <string_view>
#include <utility>

#include "core/reconcile/classify.hpp"

namespace quillmere::test {

// The row for one client account (its id 0): check_accounts on a client list of that account
// alone, so that a table of single accounts tests the bulk check itself.
inline result_row classify_account(std::string_view account,
                                   const packed_accounts& database_accounts,
                                   const account_positions& database_set) {
    check_details details;
    return std::move(
        check_accounts(database_accounts, database_set, {account}, details, 1).front());
}

}  // namespace quillmere::test
