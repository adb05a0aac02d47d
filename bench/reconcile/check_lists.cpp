// Loads two list files as quillmere-cli does, times run_check and reports the peak memory, then
// measures the per-query speed-up of the index over the plain procedure on a sample of the
// missing accounts (checking that both give the same answers):
//   reconcile_check [--rows-only] DATABASE CLIENT [SAMPLE [THREADS]]
// With --rows-only, only check_accounts runs (the rows and what the search finds out beside
// them), without what the programs work out from them afterwards (where the accounts came from,
// the leading-zero notes): the difference is what those cost.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "bench/reconcile/process_memory.hpp"
#include "core/accounts/load_accounts.hpp"
#include "core/app_state.hpp"
#include "core/check.hpp"
#include "core/reconcile/match/nearest_match.hpp"
#include "core/reconcile/reference/plain_match.hpp"
#include "core/reconcile/result_rules.hpp"
#include "core/support/parallel.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// User and system time of the whole process so far, on every thread.
double processor_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quillmere;
    const bool rows_only = argc > 1 && std::strcmp(argv[1], "--rows-only") == 0;
    if (rows_only) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: %s [--rows-only] DATABASE CLIENT [SAMPLE [THREADS]]\n",
                     argv[0]);
        return 2;
    }
    const std::size_t sample = argc > 3 ? std::stoul(argv[3]) : 200;
    const std::size_t threads = worker_count(argc > 4 ? std::stoul(argv[4]) : 0);
    try {
        app_state state;
        auto start = clock_type::now();
        set_database_list(state, load_accounts(argv[1]));
        set_client_list(state, load_accounts(argv[2]));
        std::printf("load: %.2f s, resident %.0f MB\n", seconds_since(start),
                    bench::process_megabytes("VmRSS"));

        start = clock_type::now();
        const double processor_start = processor_seconds();
        if (rows_only) {
            check_details details;
            *state.all_rows = check_accounts(state.database_accounts, state.database_set,
                                             state.client_accounts, details, threads);
        } else {
            run_check(state, threads);
        }
        std::printf("%s (%zu threads): %.3f s, processor %.3f s, peak resident %.0f MB\n",
                    rows_only ? "check_accounts" : "run_check", threads, seconds_since(start),
                    processor_seconds() - processor_start, bench::process_megabytes("VmHWM"));
        std::printf("%s\n", summary_text(state).c_str());

        std::vector<std::string_view> missing;
        for (const result_row& row : *state.all_rows) {
            if (row.status != row_status::correct) missing.push_back(row.client_account);
        }
        if (missing.empty() || sample == 0) return 0;
        start = clock_type::now();
        match_options options;
        options.threads = threads;
        const std::vector<std::size_t> fast =
            find_best_matches(missing, state.database_accounts, options);
        const double index_per_query = seconds_since(start) / static_cast<double>(missing.size());

        const std::size_t step = std::max<std::size_t>(missing.size() / sample, 1);
        std::vector<std::size_t> picked;
        for (std::size_t i = 0; i < missing.size() && picked.size() < sample; i += step) {
            picked.push_back(i);
        }
        std::vector<std::size_t> plain(picked.size());
        start = clock_type::now();
        for_slices(picked.size(), threads, 1, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                plain[i] =
                    find_best_match_position_plain(missing[picked[i]], state.database_accounts);
            }
        });
        const double plain_per_query = seconds_since(start) / static_cast<double>(picked.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < picked.size(); ++i) differing += plain[i] != fast[picked[i]];
        std::printf(
            "missing accounts: %zu; index %.3g us per query over all of them, plain %.3g us per "
            "query over %zu of them: speed-up %.0fx; differing answers: %zu\n",
            missing.size(), index_per_query * 1e6, plain_per_query * 1e6, picked.size(),
            plain_per_query / index_per_query, differing);
        return differing == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
