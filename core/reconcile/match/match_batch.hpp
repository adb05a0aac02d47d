#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/reconcile/match/account_texts.hpp"
#include "core/reconcile/match/best_matches.hpp"
#include "core/reconcile/match/match_options.hpp"

namespace quillmere {

// One call of find_best_matches: the queries and the database with their lengths, and the best
// account found so far for each query. No query is empty, and each has a database account in
// its length window.
struct match_batch {
    account_texts queries;
    account_texts accounts;  // the database
    best_matches best;
    std::size_t threads;
};

// Measures every query against every database account in its length window, in database
// order; cheap for a handful of queries.
void match_by_scan(match_batch& batch);

// Finds the candidates (distance 1 for every query first, then distance 2 for those still
// open) through the deletion-neighbourhood join or the piece indexes, whichever the plan finds
// cheaper for each query length.
void match_by_index(match_batch& batch, const match_options& options);

}  // namespace quillmere
