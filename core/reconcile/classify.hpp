#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/account_positions.hpp"
#include "core/reconcile/match/equal_matches.hpp"
#include "core/reconcile/result_row.hpp"

namespace quillmere {

// The kind of difference between a client account and the database account proposed for it
// (texts::error_*). Lengths count code points; the distance matters only for equal lengths.
std::string_view guess_error_type(std::string_view client_account, std::string_view proposal);

// What a check finds out beside its rows, for the operator's questions about them; the search
// has it at hand, where finding it again from the rows would cost a lookup per row.
struct check_details {
    static constexpr std::uint32_t no_account = UINT32_MAX;
    // By row id: the position of the row's database account in the database list, or no_account.
    std::vector<std::uint32_t> database_positions;
    // The equally near alternatives of every suspected error (equal_alternatives), by row id.
    alternatives_list alternatives;
};

// One row per client account, in client order, id = position, and their `details`, computed on
// `threads` threads (0: one per core); the thread count never changes them. The client
// accounts are cleaned once more: a row is correct if the database (`database_set` over
// `database_accounts`) holds its account, a suspected error if a database account lies near
// enough, else missing. Nothing else is changed, so a check that fails leaves every earlier row
// as it was.
std::vector<result_row> check_accounts(const packed_accounts& database_accounts,
                                       const account_positions& database_set,
                                       const packed_accounts& client_accounts,
                                       check_details& details, std::size_t threads = 0);

}  // namespace quillmere
