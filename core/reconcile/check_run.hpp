#pragma once

#include <cstddef>
#include <string_view>

#include "core/app_state.hpp"
#include "core/reconcile/result_row.hpp"

namespace quillmere {

// The kind of difference between a client account and the database account proposed for it
// (texts::error_*). Lengths count code points; the distance matters only for equal lengths.
std::string_view guess_error_type(std::string_view client_account, std::string_view proposal);

// The row for one client account (its id left at 0): cleaned once more, then correct if the
// database holds it, a suspected error if a database account lies near enough, else missing.
result_row classify_account(std::string_view account, const app_state& state);

// Replaces state.all_rows with one row per client account, in client order, id = position.
// Exactly the rows classify_account gives, computed in bulk on `threads` threads (0: one per
// core); the thread count never changes the rows.
void run_check(app_state& state, std::size_t threads = 0);

}  // namespace quillmere
