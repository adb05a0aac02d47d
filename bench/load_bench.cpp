// Times load_accounts on the list files named on the command line (after Google Benchmark's
// own --benchmark_* flags), one benchmark per file: load_bench [flags] FILE...
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/accounts/load_accounts.hpp"

namespace {

void load_file(benchmark::State& state, const std::filesystem::path& file) {
    for (auto _ : state) {
        try {
            const auto list = quillmere::load_accounts(file);
            state.counters["rows"] = static_cast<double>(list.raw_count);
            state.counters["accounts"] = static_cast<double>(list.accounts.size());
        } catch (const quillmere::load_error& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path file(argv[i]);
        benchmark::RegisterBenchmark(("load/" + file.filename().string()).c_str(), load_file, file)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
