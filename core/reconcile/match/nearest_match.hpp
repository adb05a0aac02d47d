#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/accounts/packed_accounts.hpp"
#include "core/reconcile/match/equal_matches.hpp"
#include "core/reconcile/match/match_options.hpp"
#include "core/reconcile/match/match_rules.hpp"

namespace quillmere {

// For each query (a client account that is not in the list), the position of its nearest
// database account, or no_match: among the accounts whose length is within one code point of
// the query's, the one at the smallest Levenshtein distance, the first in list order among
// equals, accepted only within match_limit. The empty query is no account and matches nothing.
// Exactly the plain procedure's answers
// (reference/plain_match.hpp), found by an index instead of measuring every candidate (see
// match_options). Accounts are well-formed UTF-8, as cleaned accounts are. The programs never
// hold an empty database account, but one is measured like any other (one edit from every
// query of one code point), as the plain procedure measures it.
//
// With `alternatives`, also the equally near alternatives of every query that has a match, by
// query (positions in `queries`), exactly as the plain procedure finds them.
std::vector<std::size_t> find_best_matches(const std::vector<std::string_view>& queries,
                                           const packed_accounts& database_accounts,
                                           const match_options& options = {},
                                           alternatives_list* alternatives = nullptr);

}  // namespace quillmere
