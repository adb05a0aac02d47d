// Pieces of the nearest-match search, each on its own: the distance measures, the keys of the
// join within two edits, the batch search and a single search.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "bench/reconcile/workloads.hpp"
#include "core/reconcile/match/bounded_distance.hpp"
#include "core/reconcile/match/join_keys.hpp"
#include "core/reconcile/match/nearest_match.hpp"
#include "core/reconcile/reference/levenshtein.hpp"

namespace quillmere {
namespace {

void BM_levenshtein_distance(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(levenshtein_distance("13800138000", "13800183000"));
    }
}
BENCHMARK(BM_levenshtein_distance);

void BM_bounded_distance(benchmark::State& state) {
    const std::u32string a = U"13800138000", b = U"13800183000";
    for (auto _ : state) benchmark::DoNotOptimize(bounded_distance(a, b, 2));
}
BENCHMARK(BM_bounded_distance);

// The keys an account gives against queries of its own length, in one round.
void BM_join_keys(benchmark::State& state) {
    const std::u32string text = std::u32string(U"6222021234567890123").substr(0, state.range(0));
    std::vector<std::size_t> lengths(text.size() + 1);
    lengths[text.size()] = 1;
    const join_key_plan plan = plan_join_keys(2, lengths, lengths);
    join_key_maker keys(plan.accounts);
    std::uint64_t sum = 0;
    const std::vector<join_round> rounds = plan_join_rounds(1, 1, 1);
    for (auto _ : state) {
        for (const join_round& round : rounds) {
            keys.for_each(text, round, [&](std::uint64_t h) { sum += h; });
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(
        static_cast<std::int64_t>(state.iterations() * plan.accounts.bound(text.size())));
}
BENCHMARK(BM_join_keys)->Arg(11)->Arg(19);

struct missing_queries {
    bench::workload lists;
    packed_accounts database;
    std::vector<std::string_view> queries;
};

const missing_queries& phone_queries(std::size_t size) {
    static missing_queries made = [size] {
        missing_queries m{bench::make_workload("phone11", size, size, 1), {}, {}};
        m.database = packed_accounts(m.lists.database);
        const std::unordered_set<std::string_view> database(m.lists.database.begin(),
                                                            m.lists.database.end());
        for (const std::string& account : m.lists.client) {
            if (!database.count(account)) m.queries.push_back(account);
        }
        return m;
    }();
    return made;
}

// A 200,000-account database and the client accounts missing from it (about 60,000).
void BM_find_best_matches(benchmark::State& state) {
    const missing_queries& m = phone_queries(200000);
    match_options options;
    options.threads = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(find_best_matches(m.queries, m.database, options));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * m.queries.size()));
}
BENCHMARK(BM_find_best_matches)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_find_best_match_single(benchmark::State& state) {
    const missing_queries& m = phone_queries(200000);
    std::size_t q = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            find_best_matches({m.queries[q++ % m.queries.size()]}, m.database));
    }
}
BENCHMARK(BM_find_best_match_single)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillmere
