#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/app_state.hpp"
#include "core/reconcile/classify.hpp"
#include "core/reconcile/result_row.hpp"

// The check as the program runs it on its one state. The reconcile layer works on the two
// lists and returns rows; these calls only read the lists from the state and store the rows.
namespace quillmere {

// What a check of the two lists of `state` gives: the rows of check_accounts, and where their
// accounts came from.
struct check_outcome {
    std::vector<result_row> rows;
    check_sources sources;
};

// The check of the two lists of `state` on `threads` threads (0: one per core); changes nothing.
// It reports how far it is as work_progress (core/support/work_progress.hpp), and stops when
// called off (cancel_scope).
check_outcome check_lists(const app_state& state, std::size_t threads = 0);

// Where the accounts of a check's rows over the lists of `state` came from, and their equally
// near alternatives, from what check_accounts found out beside the rows.
check_sources find_check_sources(const app_state& state, check_details details);

// Replaces the rows of `state` with those of check_lists, through set_check_rows. When the
// check throws, the earlier rows stay, and so does every correction in them.
void run_check(app_state& state, std::size_t threads = 0);

// "数据库唯一号码：2    客户唯一号码：3    正确：1    疑似错误：1    数据库无此账户：1"
std::string summary_text(const app_state& state);

}  // namespace quillmere
