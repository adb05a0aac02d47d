// What finding the missing rows' zero twins (find_zero_twins) costs beside a check of a
// million client accounts against a million database accounts, all of them digits: every row
// missing (the most look-ups there can be), half of them with a twin, and a tenth of the
// database led by zeros; and the same with a database without such numbers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/accounts/account_positions.hpp"
#include "core/accounts/packed_accounts.hpp"
#include "core/reconcile/leading_zeros.hpp"

namespace {

using namespace quillmere;

constexpr std::size_t accounts = 1'000'000;

struct lists {
    packed_accounts database;
    account_positions set;
    std::vector<result_row> rows;
};

lists make_lists(bool zeros_in_database) {
    std::mt19937_64 random(20240305);
    std::uniform_int_distribution<std::uint64_t> seven_digits(1'000'000, 9'999'999);
    lists made;
    std::vector<std::string> database;
    for (std::size_t i = 0; i < accounts; ++i) {
        char text[16];
        const bool led_by_zeros = zeros_in_database && i % 10 == 0;
        std::snprintf(text, sizeof text, led_by_zeros ? "000%07llu" : "9%09llu",
                      static_cast<unsigned long long>(seven_digits(random)));
        database.emplace_back(text);
    }
    made.database = packed_accounts(database);
    made.set.rebuild(made.database);
    for (std::size_t i = 0; i < accounts; ++i) {
        result_row row;
        row.status = row_status::missing;
        row.id = i;
        // Half the rows are a database number led by zeros without them.
        const std::string& twin = database[(i % 2 == 0 ? i / 10 * 10 : i) % accounts];
        row.client_account = i % 2 == 0 ? twin.substr(twin.find_first_not_of('0'))
                                        : std::to_string(8'000'000'000 + i);
        made.rows.push_back(std::move(row));
    }
    return made;
}

void find_twins(benchmark::State& state) {
    static const lists with_zeros = make_lists(true);
    static const lists without_zeros = make_lists(false);
    const lists& l = state.range(0) != 0 ? with_zeros : without_zeros;
    std::size_t found = 0;
    for (auto _ : state) {
        found = find_zero_twins(l.database, l.set, l.rows).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["twins"] = static_cast<double>(found);
    state.counters["per_row_ns"] = benchmark::Counter(
        static_cast<double>(accounts),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(find_twins)->Arg(1)->Arg(0)->ArgName("zeros_in_database")->Unit(benchmark::kMillisecond);

}  // namespace
