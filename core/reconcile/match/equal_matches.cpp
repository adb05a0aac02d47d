#include "core/reconcile/match/equal_matches.hpp"

#include <algorithm>
#include <thread>

#include "core/reconcile/match/best_matches.hpp"
#include "core/reconcile/match/match_rules.hpp"
#include "core/support/parallel.hpp"

namespace quillmere {

void equal_match_log::log(std::size_t q, std::size_t distance, std::uint32_t position) {
    stripe& s = stripes_[q % stripes];
    while (s.busy.test_and_set(std::memory_order_acquire)) {
        while (s.busy.test(std::memory_order_relaxed)) std::this_thread::yield();
    }
    try {
        s.entries.push_back(
            {static_cast<std::uint32_t>(q), position, static_cast<std::uint32_t>(distance)});
    } catch (...) {
        s.busy.clear(std::memory_order_release);
        throw;
    }
    s.busy.clear(std::memory_order_release);
}

alternatives_list equal_match_log::resolve(const best_matches& best, std::size_t threads) {
    // A query's entries all lie in one stripe: the stripes are resolved apart, then merged.
    std::vector<alternatives_list> found(stripes);
    for_slices(stripes, threads, 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t s = begin; s < end; ++s) {
            std::vector<entry>& entries = stripes_[s].entries;
            // A pair found through several shared variants is logged as often.
            std::sort(entries.begin(), entries.end(), [](const entry& a, const entry& b) {
                return a.query != b.query ? a.query < b.query : a.position < b.position;
            });
            for (std::size_t i = 0; i < entries.size();) {
                const std::uint32_t q = entries[i].query;
                const std::size_t match = best.position(q);
                const std::size_t distance = best.distance(q);
                equal_alternatives alternatives;
                alternatives.query = q;
                for (std::uint32_t previous = UINT32_MAX;
                     i < entries.size() && entries[i].query == q; ++i) {
                    const entry& e = entries[i];
                    if (e.position == previous || e.position == match || e.distance != distance) {
                        continue;
                    }
                    previous = e.position;
                    if (alternatives.count < listed_alternatives) {
                        alternatives.positions[alternatives.count] = e.position;
                    }
                    ++alternatives.count;
                }
                if (match != no_match && alternatives.count > 0) found[s].push_back(alternatives);
            }
            std::vector<entry>().swap(entries);
        }
    });
    // Stripe s holds the queries q with q % stripes == s, in order: taking the queries in order
    // takes each stripe's next one in turn.
    std::size_t total = 0;
    std::uint32_t last = 0;
    for (const alternatives_list& some : found) {
        total += some.size();
        if (!some.empty()) last = std::max(last, some.back().query);
    }
    alternatives_list all;
    all.reserve(total);
    std::vector<std::size_t> next(stripes, 0);
    for (std::uint64_t q = 0; all.size() < total && q <= last; ++q) {
        const std::size_t s = q % stripes;
        if (next[s] < found[s].size() && found[s][next[s]].query == q) {
            all.push_back(found[s][next[s]++]);
        }
    }
    return all;
}

}  // namespace quillmere
