#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/reconcile/match/bounded_distance.hpp"
#include "core/reconcile/match/cache_warming.hpp"
#include "core/reconcile/match/deletion_join.hpp"
#include "core/reconcile/match/join_keys.hpp"
#include "core/reconcile/match/match_batch.hpp"
#include "core/reconcile/match/match_plan.hpp"
#include "core/reconcile/match/nearest_match.hpp"
#include "core/reconcile/match/piece_index.hpp"
#include "core/reconcile/match/prepared_query.hpp"
#include "core/support/parallel.hpp"
#include "core/support/worker_scratch.hpp"

namespace quillmere {
namespace {

using piece_indexes = std::map<index_name_type, std::unique_ptr<piece_index>>;

// The database accounts, in database order, whose length lies within one code point of some
// query's.
std::vector<std::uint32_t> accounts_in_windows(const match_batch& batch,
                                               std::span<const std::uint32_t> queries) {
    // The wanted lengths marked one by one: a large batch has hundreds of thousands of queries
    // of a few lengths, and sorting a length per query was the longest wait on one core here.
    std::size_t longest = 0;
    for (std::uint32_t q : queries) {
        longest = std::max<std::size_t>(longest, window_around(batch.queries.lengths[q]).longest);
    }
    std::vector<char> lengths(longest + 1, 0);
    for (std::uint32_t q : queries) {
        const length_window window = window_around(batch.queries.lengths[q]);
        for (std::size_t l = window.shortest; l <= window.longest; ++l) lengths[l] = 1;
    }
    const auto wanted = [&](std::uint32_t length) {
        return length < lengths.size() && lengths[length] != 0;
    };
    // Each slice's accounts apart, then joined in slice order.
    std::vector<std::vector<std::uint32_t>> found(batch.threads);
    const std::size_t slices =
        for_numbered_slices(batch.accounts.size(), batch.threads, std::size_t{1} << 16,
                            [&](std::size_t slice, std::size_t begin, std::size_t end) {
                                for (std::size_t p = begin; p < end; ++p) {
                                    if (wanted(batch.accounts.lengths[p])) {
                                        found[slice].push_back(static_cast<std::uint32_t>(p));
                                    }
                                }
                            });
    if (slices == 1) return std::move(found[0]);
    std::vector<std::uint32_t> positions;
    std::size_t total = 0;
    for (std::size_t slice = 0; slice < slices; ++slice) total += found[slice].size();
    positions.reserve(total);
    for (std::size_t slice = 0; slice < slices; ++slice) {
        positions.insert(positions.end(), found[slice].begin(), found[slice].end());
    }
    return positions;
}

// Offers a batch of candidate pairs, each within its query's limit, whatever the pass: a pair
// that the first pass meets two edits apart is one the second pass need not meet again. Their
// texts lie anywhere in memory, which is slow to reach at random: reading a little of each of a
// few dozen pairs first lets those reads overlap instead of waiting one by one, and what they
// bring into the cache stays there until used.
void offer_pairs(match_batch& batch, std::span<const item_pair> pairs, bool queries_build,
                 std::size_t closest) {
    constexpr std::size_t ahead = 64;
    auto& query_points = worker_scratch<std::u32string, struct points_of_query>();
    auto& account_points = worker_scratch<std::u32string, struct points_of_account>();
    const auto query_of = [&](item_pair pair) { return queries_build ? pair.build : pair.probe; };
    const auto account_of = [&](item_pair pair) { return queries_build ? pair.probe : pair.build; };
    for (std::size_t begin = 0; begin < pairs.size(); begin += ahead) {
        const std::span<const item_pair> some =
            pairs.subspan(begin, std::min(ahead, pairs.size() - begin));
        std::uint64_t sum = 0;
        for (const item_pair pair : some) {
            // A database account may be empty (the matcher takes any list): its first byte is
            // read only where there is one.
            const std::string_view query = batch.queries.text(query_of(pair));
            const std::string_view account = batch.accounts.text(account_of(pair));
            sum += batch.best.found(query_of(pair)) + static_cast<unsigned char>(query[0]) +
                   (account.empty() ? 0 : static_cast<unsigned char>(account[0]));
        }
        keep_reads(sum);
        for (const item_pair pair : some) {
            const std::uint32_t q = query_of(pair);
            offer_candidate(batch.best, q, decode_into(batch.queries.text(q), query_points),
                            match_limit(batch.queries.lengths[q]), closest, batch.accounts,
                            account_of(pair), account_points);
        }
    }
}

// How many items of `items` have each length (by length).
std::vector<std::size_t> count_lengths(const account_texts& texts,
                                       std::span<const std::uint32_t> items) {
    std::vector<std::size_t> counts;
    for (std::uint32_t item : items) {
        const std::uint32_t length = texts.lengths[item];
        if (counts.size() <= length) counts.resize(std::size_t{length} + 1);
        ++counts[length];
    }
    return counts;
}

// Offers every database account within `distance` of a query of `queries`, knowing that none
// lies nearer than `closest`, but for those the first pass has offered already: within two, the
// pairs of equal length a deletion and an insertion apart, for the query lengths that the first
// pass joined (`joined_before`, by length). The index is built on the side with fewer keys and
// the other side streamed past it; the database, when streamed, comes in database order.
void join_pass(match_batch& batch, const length_groups& account_groups,
               std::span<const std::uint32_t> queries, unsigned distance, std::size_t closest,
               const std::vector<char>& joined_before, const match_options& options,
               join_buffers& buffers) {
    if (queries.empty()) return;
    const std::vector<std::uint32_t> accounts = accounts_in_windows(batch, queries);
    const std::vector<std::size_t> query_lengths = count_lengths(batch.queries, queries);
    // The accounts in the windows are all those of the lengths the windows hold.
    std::vector<std::size_t> account_lengths(query_lengths.size() + 1);
    for (std::size_t l = 0; l < account_lengths.size(); ++l) {
        const bool wanted = (l < query_lengths.size() && query_lengths[l] > 0) ||
                            (l > 0 && l - 1 < query_lengths.size() && query_lengths[l - 1] > 0) ||
                            (l + 1 < query_lengths.size() && query_lengths[l + 1] > 0);
        if (wanted) account_lengths[l] = account_groups.of(static_cast<std::uint32_t>(l)).size();
    }
    const join_key_plan keys =
        plan_join_keys(distance, query_lengths, account_lengths, joined_before);
    const join_side query_side{batch.queries, queries, query_lengths, keys.queries};
    const join_side account_side{batch.accounts, accounts, account_lengths, keys.accounts};
    const bool queries_build = key_bound(query_side) <= key_bound(account_side);
    join_limits limits = options.join;
    limits.threads = batch.threads;
    const auto consume = [&](std::span<const item_pair> pairs) {
        offer_pairs(batch, pairs, queries_build, closest);
    };
    if (queries_build) {
        join_near_pairs(query_side, account_side, limits, buffers, consume);
    } else {
        join_near_pairs(account_side, query_side, limits, buffers, consume);
    }
}

// Measures the candidates `found` (in increasing database order, all in the length window of
// query q) against q within `distance`, knowing that none lies nearer than `closest`, up to
// where no later account could beat (or tie, when equal matches are kept) what q has. The query
// is this thread's alone during the pass and has no account yet: each candidate's bound follows
// from the ones before it, without asking the shared record.
void measure_in_order(match_batch& batch, std::uint32_t q, std::u32string_view query,
                      std::span<const std::uint32_t> found, unsigned distance, std::size_t closest,
                      prepared_query& prepared, std::u32string& scratch) {
    // The candidates lie anywhere in memory: each one's text is asked for some candidates
    // ahead of the one measured, so that the reads overlap.
    constexpr std::size_t place_ahead = 16, text_ahead = 8;
    const account_texts& accounts = batch.accounts;
    for (std::size_t i = 0; i < std::min(place_ahead, found.size()); ++i) {
        accounts.fetch_place(found[i]);
    }
    for (std::size_t i = 0; i < std::min(text_ahead, found.size()); ++i) {
        accounts.fetch_text(found[i]);
    }
    const bool is_prepared = prepared.assign(query);
    const bool ties = batch.best.keeps_equal_matches();
    std::size_t bound = distance;
    // Records a candidate within the bound; whether no later one can count any more.
    const auto settle = [&](std::size_t measured, std::uint32_t position) {
        batch.best.record(q, measured, position);
        // Every later account must come nearer, or as near when equal matches are kept.
        if (ties) {
            bound = measured;
        } else if (measured == 0 || measured - 1 < closest) {
            return true;
        } else {
            bound = measured - 1;
        }
        return false;
    };
    if (is_prepared && prepared.is_short() && accounts.stride != 0 &&
        accounts.stride <= prepared_query::short_text + 1) {
        // Short accounts in slots, all ASCII, against a short query, 16 code points at a time:
        // the way of nearly every large list, taken without asking again for each candidate.
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (i + place_ahead < found.size()) accounts.fetch_place(found[i + place_ahead]);
            const std::size_t measured =
                prepared.short_distance(accounts.slot_text(found[i]), bound);
            if (measured <= bound && settle(measured, found[i])) return;
        }
        return;
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (i + place_ahead < found.size()) accounts.fetch_place(found[i + place_ahead]);
        if (i + text_ahead < found.size()) accounts.fetch_text(found[i + text_ahead]);
        const std::string_view account = accounts.text(found[i]);
        std::size_t measured;
        // Accounts in slots are all ASCII.
        if (accounts.stride != 0 || is_ascii(account)) {
            measured = is_prepared ? prepared.bounded_distance(account, bound, accounts.stride != 0)
                                   : bounded_distance(query, account, bound);
        } else {
            measured = bounded_distance(query, decode_into(account, scratch), bound);
        }
        if (measured <= bound && settle(measured, found[i])) return;
    }
}

// Offers every candidate that the piece indexes find for the queries whose length (in
// `queries`) has a piece shape in `methods`, in increasing database order, up to where no
// later account could beat what the query has.
void piece_pass(match_batch& batch, const length_groups& accounts, const length_groups& queries,
                const std::vector<length_method>& methods, unsigned distance, std::size_t closest,
                const match_options& options, piece_indexes& indexes) {
    struct asked {
        std::uint32_t query;
        std::array<const piece_index*, 3> indexes;
    };
    std::vector<asked> work;
    for (std::size_t i = 0; i < methods.size(); ++i) {
        if (!methods[i]) continue;
        const piece_shape shape = *methods[i];
        asked next{0, {}};
        std::size_t used = 0;
        const length_window window = window_around(queries.lengths()[i]);
        for (std::size_t l = window.shortest; l <= window.longest; ++l) {
            const auto length = static_cast<std::uint32_t>(l);
            if (accounts.of(length).empty()) continue;
            auto& index = indexes[index_name(length, shape)];
            if (!index || index->edits() < distance) {
                // Built for the second pass too where it can be: queries up to one code point
                // longer may be looked up within two.
                const unsigned edits =
                    match_limit(length + 1) == 2 && piece_index::fits(shape, 2, length) ? 2
                                                                                        : distance;
                index =
                    std::make_unique<piece_index>(batch.accounts, accounts.of(length), length,
                                                  shape, edits, options.hot_count, batch.threads);
            }
            next.indexes[used++] = index.get();
        }
        for (std::uint32_t q : queries.of(queries.lengths()[i])) {
            next.query = q;
            work.push_back(next);
        }
    }
    for_chunks(work.size(), batch.threads, 256, [&](std::size_t begin, std::size_t end) {
        std::u32string query_points, account_points;
        prefix_hashes hashes;
        std::vector<std::uint32_t> found;
        prepared_query prepared;
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint32_t q = work[i].query;
            const std::u32string_view query = decode_into(batch.queries.text(q), query_points);
            hashes.assign(query);
            found.clear();
            for (const piece_index* index : work[i].indexes) {
                if (index != nullptr) index->find_candidates(query, hashes, distance, found);
            }
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
            measure_in_order(batch, q, query, found, distance, closest, prepared, account_points);
        }
    });
}

// One pass within `distance` for `queries`, none of which has an account nearer than
// `closest`: each query length finds its candidates the way the plan says. Returns the query
// lengths it joined (by length); `joined_before` are those an earlier pass joined.
std::vector<char> run_pass(match_batch& batch, const length_groups& accounts,
                           std::span<const std::uint32_t> queries, unsigned distance,
                           std::size_t closest, const std::vector<char>& joined_before,
                           const match_options& options, join_buffers& buffers,
                           piece_indexes& indexes) {
    if (queries.empty()) return {};
    const length_groups groups(batch.queries.lengths, queries, batch.threads);
    built_indexes built;
    for (const auto& [name, index] : indexes) {
        if (index->edits() >= distance) built.insert(name);
    }
    const std::vector<length_method> methods =
        plan_pass(batch.queries, groups, batch.accounts, accounts, distance, options, built);
    // The queries the join takes, in the order of the queries: by the lengths the plan joins.
    std::vector<char> joins_length;
    for (std::size_t i = 0; i < methods.size(); ++i) {
        if (methods[i]) continue;
        const std::uint32_t length = groups.lengths()[i];
        if (joins_length.size() <= length) joins_length.resize(std::size_t{length} + 1);
        joins_length[length] = 1;
    }
    std::vector<std::uint32_t> joined;
    if (!joins_length.empty()) {
        for (std::uint32_t q : queries) {
            const std::uint32_t length = batch.queries.lengths[q];
            if (length < joins_length.size() && joins_length[length]) joined.push_back(q);
        }
    }
    const double joined_share =
        static_cast<double>(joined.size()) / static_cast<double>(queries.size());
    {
        const progress_part joining(0, joined_share);
        join_pass(batch, accounts, joined, distance, closest, joined_before, options, buffers);
    }
    // What an earlier pass's join filled is given back before the piece indexes are built, when
    // this pass joins nothing: both at once would be the peak of the check.
    if (joined.empty()) buffers = join_buffers{};
    const progress_part pieces(joined_share, 1);
    piece_pass(batch, accounts, groups, methods, distance, closest, options, indexes);
    return joins_length;
}

}  // namespace

void match_by_index(match_batch& batch, const match_options& options) {
    std::vector<std::uint32_t> all_accounts(batch.accounts.size());
    std::iota(all_accounts.begin(), all_accounts.end(), 0);
    const length_groups accounts(batch.accounts.lengths, all_accounts, batch.threads);
    std::vector<std::uint32_t> queries(batch.queries.size());
    std::iota(queries.begin(), queries.end(), 0);

    // Room for the larger of the two passes' joins, reserved up front: only what is used gets
    // memory, and the second pass does not move what the first one filled. Either side may be
    // the one that is indexed; the other is probed. Lengths that meet rarer ones give more keys
    // than is typical, and take more room when they come.
    join_buffers buffers;
    std::size_t query_variants = 0, account_variants = 0;
    for (std::uint32_t length : batch.queries.lengths) {
        query_variants += typical_join_keys(length, static_cast<unsigned>(match_limit(length)));
    }
    for (std::uint32_t length : accounts.lengths()) {
        account_variants += accounts.of(length).size() * typical_join_keys(length, 2);
    }
    reserve_join_buffers(buffers, query_variants, query_variants + account_variants, options.join);

    // The piece indexes the first pass builds serve the second as well.
    piece_indexes indexes;
    // Within two edits costs more than within one for every query: the second pass takes about
    // two thirds of the time on the lists measured, though fewer queries are left to it.
    std::vector<char> joined;
    {
        const progress_part first(0, 0.35);
        joined = run_pass(batch, accounts, queries, 1, 0, {}, options, buffers, indexes);
    }
    // A query within distance 1 of some account is settled: distance 2 cannot beat that. One
    // the first pass found two edits from an account may have others as near.
    std::vector<std::uint32_t> open;
    for (std::uint32_t q : queries) {
        if (match_limit(batch.queries.lengths[q]) == 2 &&
            (!batch.best.found(q) || batch.best.distance(q) >= 2)) {
            open.push_back(q);
        }
    }
    const progress_part second(0.35, 1);
    run_pass(batch, accounts, open, 2, 2, joined, options, buffers, indexes);
}

}  // namespace quillmere
