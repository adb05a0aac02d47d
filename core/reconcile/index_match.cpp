#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/reconcile/cache_warming.hpp"
#include "core/reconcile/deletion_join.hpp"
#include "core/reconcile/deletion_variants.hpp"
#include "core/reconcile/match_batch.hpp"
#include "core/reconcile/nearest_match.hpp"
#include "core/reconcile/parallel.hpp"
#include "core/reconcile/segment_index.hpp"

namespace quillmere {
namespace {

// The database accounts, in database order, whose length lies within one code point of some
// query's.
std::vector<std::uint32_t> accounts_in_windows(const match_batch& batch,
                                               std::span<const std::uint32_t> queries) {
    std::vector<std::size_t> lengths;
    for (std::uint32_t q : queries) {
        const length_window window = window_around(batch.queries.lengths[q]);
        for (std::size_t l = window.shortest; l <= window.longest; ++l) lengths.push_back(l);
    }
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    std::vector<std::uint32_t> positions;
    for (std::size_t p = 0; p < batch.accounts.size(); ++p) {
        if (std::binary_search(lengths.begin(), lengths.end(), batch.accounts.lengths[p])) {
            positions.push_back(static_cast<std::uint32_t>(p));
        }
    }
    return positions;
}

// Offers a batch of candidate pairs. Their texts lie anywhere in memory, which is slow to reach
// at random: reading a little of each of a few dozen pairs first lets those reads overlap
// instead of waiting one by one, and what they bring into the cache stays there until used.
void offer_pairs(match_batch& batch, std::span<const item_pair> pairs, bool queries_build,
                 unsigned distance, std::size_t closest) {
    constexpr std::size_t ahead = 64;
    thread_local std::u32string query_points, account_points;
    const auto query_of = [&](item_pair pair) { return queries_build ? pair.build : pair.probe; };
    const auto account_of = [&](item_pair pair) { return queries_build ? pair.probe : pair.build; };
    for (std::size_t begin = 0; begin < pairs.size(); begin += ahead) {
        const std::span<const item_pair> some =
            pairs.subspan(begin, std::min(ahead, pairs.size() - begin));
        std::uint64_t sum = 0;
        for (const item_pair pair : some) {
            const std::string_view query = batch.queries.text(query_of(pair));
            const std::string_view account = batch.accounts.text(account_of(pair));
            sum += batch.best.found(query_of(pair)) + static_cast<unsigned char>(query.front()) +
                   static_cast<unsigned char>(account.front());
        }
        keep_reads(sum);
        for (const item_pair pair : some) {
            const std::uint32_t q = query_of(pair);
            offer_candidate(batch.best, q, decode_into(batch.queries.text(q), query_points),
                            distance, closest, batch.accounts, account_of(pair), account_points);
        }
    }
}

// Offers every database account within `distance` of a query of `queries`, knowing that none
// lies nearer than `closest`. The index is built on the side with fewer variants and the other
// side streamed past it; the database, when streamed, comes in database order.
void join_pass(match_batch& batch, std::span<const std::uint32_t> queries, unsigned distance,
               std::size_t closest, const match_options& options, join_buffers& buffers) {
    if (queries.empty()) return;
    const std::vector<std::uint32_t> accounts = accounts_in_windows(batch, queries);
    const join_side query_side{batch.queries, queries};
    const join_side account_side{batch.accounts, accounts};
    const bool queries_build =
        variant_bound(query_side, distance) <= variant_bound(account_side, distance);
    join_limits limits = options.join;
    limits.threads = batch.threads;
    const auto consume = [&](std::span<const item_pair> pairs) {
        offer_pairs(batch, pairs, queries_build, distance, closest);
    };
    if (queries_build) {
        join_deletion_neighbourhoods(query_side, account_side, distance, limits, buffers, consume);
    } else {
        join_deletion_neighbourhoods(account_side, query_side, distance, limits, buffers, consume);
    }
}

// Offers every candidate the segment index finds for the long queries, and every account it
// could not index.
void segment_pass(match_batch& batch, std::span<const std::uint32_t> queries,
                  const match_options& options) {
    if (queries.empty()) return;
    const segment_index index =
        make_segment_index(batch.accounts, accounts_in_windows(batch, queries),
                           options.segment_key_limit, batch.threads);
    for_slices(queries.size(), batch.threads, 1, [&](std::size_t begin, std::size_t end) {
        std::u32string query_points, account_points;
        prefix_hashes hashes;
        std::vector<std::uint32_t> found;
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint32_t q = queries[i];
            const std::u32string_view query = decode_into(batch.queries.text(q), query_points);
            const std::size_t limit = match_limit(query.size());
            hashes.assign(query);
            for_each_segment_candidate(index, query, hashes, found, [&](std::uint32_t p) {
                offer_candidate(batch.best, q, query, limit, 0, batch.accounts, p, account_points);
            });
        }
    });
}

}  // namespace

void match_by_index(match_batch& batch, const match_options& options) {
    const std::size_t longest = options.longest_joined_length();
    std::vector<std::uint32_t> joined, long_queries;
    for (std::size_t q = 0; q < batch.queries.size(); ++q) {
        const std::size_t length = batch.queries.lengths[q];
        (length <= longest ? joined : long_queries).push_back(static_cast<std::uint32_t>(q));
    }
    // Room for the larger of the two passes' indexes, reserved up front: only what is used gets
    // memory, and the second pass does not move what the first one filled. Either side may be
    // the one that is indexed; the other is probed.
    join_buffers buffers;
    std::size_t joined_variants = 0, account_variants = 0;
    for (std::uint32_t q : joined) {
        const std::size_t length = batch.queries.lengths[q];
        joined_variants +=
            deletion_variant_bound(length, static_cast<unsigned>(match_limit(length)));
    }
    for (std::uint32_t length : batch.accounts.lengths) {
        if (length <= window_around(longest).longest) {
            account_variants += deletion_variant_bound(length, 2);
        }
    }
    reserve_join_buffers(buffers, joined_variants, joined_variants + account_variants,
                         options.join);

    join_pass(batch, joined, 1, 0, options, buffers);

    // A query within distance 1 of some account is settled: distance 2 cannot beat that.
    std::vector<std::uint32_t> open;
    for (std::uint32_t q : joined) {
        if (match_limit(batch.queries.lengths[q]) == 2 && !batch.best.found(q)) open.push_back(q);
    }
    join_pass(batch, open, 2, 2, options, buffers);

    segment_pass(batch, long_queries, options);
}

}  // namespace quillmere
