#include "core/reconcile/match/match_batch.hpp"
#include "core/reconcile/match/nearest_match.hpp"
#include "core/support/parallel.hpp"

namespace quillmere {

void match_by_scan(match_batch& batch) {
    const std::size_t database_size = batch.accounts.size();
    for_slices(batch.queries.size(), batch.threads, 1, [&](std::size_t begin, std::size_t end) {
        std::u32string query_points, account_points;
        for (std::size_t q = begin; q < end; ++q) {
            const std::u32string_view query = decode_into(batch.queries.text(q), query_points);
            for (std::size_t p = 0; p < database_size; ++p) {
                offer_candidate(batch.best, q, query, match_limit(query.size()), 0, batch.accounts,
                                static_cast<std::uint32_t>(p), account_points);
            }
        }
    });
}

}  // namespace quillmere
