#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/packed_accounts.hpp"
#include "core/reconcile/match/equal_matches.hpp"
#include "core/reconcile/match/match_rules.hpp"

// The nearest match by the plain procedure, kept apart from the fast search it checks: every
// database account in the length window measured with the full table, the first in database
// order winning a tie. Slow; tests, fuzzing and benchmarks compare the index with it.
namespace quillmere {

// The position of the match of `acc` in database_accounts, or no_match.
std::size_t find_best_match_position_plain(std::string_view acc,
                                           const packed_accounts& database_accounts);
std::string find_best_match_plain(std::string_view acc, const packed_accounts& database_accounts);

// The other database accounts in the length window of `acc` at the distance of its match, by
// the same plain measuring (query left at 0); none when there is no match.
equal_alternatives find_equal_alternatives_plain(std::string_view acc,
                                                 const packed_accounts& database_accounts);

}  // namespace quillmere
