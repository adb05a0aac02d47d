// The index against the plain procedure at scale: every client account absent from the
// database is matched both ways, and any difference is an error.
//   reconcile_differential KIND DATABASE_SIZE CLIENT_SIZE SEED [THREADS]

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "bench/reconcile/workloads.hpp"
#include "core/reconcile/match/nearest_match.hpp"
#include "core/reconcile/reference/plain_match.hpp"
#include "core/support/parallel.hpp"

int main(int argc, char** argv) {
    using namespace quillmere;
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: %s KIND DATABASE_SIZE CLIENT_SIZE SEED [THREADS]\n", argv[0]);
        return 2;
    }
    try {
        const bench::workload w = bench::make_workload(argv[1], std::stoul(argv[2]),
                                                       std::stoul(argv[3]), std::stoull(argv[4]));
        const std::size_t threads = worker_count(argc > 5 ? std::stoul(argv[5]) : 0);
        const packed_accounts packed(w.database);
        const std::unordered_set<std::string_view> database(w.database.begin(), w.database.end());
        std::unordered_set<std::string_view> seen;
        std::vector<std::string_view> queries;
        for (const std::string& account : w.client) {
            if (!database.count(account) && seen.insert(account).second) queries.push_back(account);
        }

        auto start = std::chrono::steady_clock::now();
        match_options options;
        options.how = match_options::method::index;
        options.threads = threads;
        const std::vector<std::size_t> fast = find_best_matches(queries, packed, options);
        const double index_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        start = std::chrono::steady_clock::now();
        std::vector<std::size_t> plain(queries.size());
        for_slices(queries.size(), threads, 1, [&](std::size_t begin, std::size_t end) {
            for (std::size_t q = begin; q < end; ++q) {
                plain[q] = find_best_match_position_plain(queries[q], packed);
            }
        });
        const double plain_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        std::size_t differing = 0, matched = 0;
        for (std::size_t q = 0; q < queries.size(); ++q) {
            matched += plain[q] != no_match;
            if (fast[q] == plain[q]) continue;
            if (++differing <= 10) {
                std::fprintf(stderr, "differs: '%.*s' index %zd plain %zd\n",
                             static_cast<int>(queries[q].size()), queries[q].data(),
                             static_cast<std::ptrdiff_t>(fast[q]),
                             static_cast<std::ptrdiff_t>(plain[q]));
            }
        }
        std::printf(
            "%zu queries against %zu accounts, %zu matched: index %.2f s, plain %.1f s, "
            "%zu differing answers\n",
            queries.size(), w.database.size(), matched, index_seconds, plain_seconds, differing);
        return differing == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
