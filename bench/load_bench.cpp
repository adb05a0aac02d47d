// Times load_accounts on the list files named on the command line (after Google Benchmark's
// own --benchmark_* flags), one benchmark per file: load_bench [flags] FILE...
// A file named FILE@column=N or FILE@sheet=N is read with that column or sheet (counted from
// 1) chosen, as the window reads a list again when the operator picks another one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/accounts/load_accounts.hpp"

namespace {

struct load_case {
    std::filesystem::path file;
    quillmere::load_options options;
};

// "FILE", "FILE@column=N" or "FILE@sheet=N".
load_case case_of(const std::string& argument) {
    const auto at = argument.rfind('@');
    if (at == std::string::npos) return {argument, {}};
    const std::string choice = argument.substr(at + 1);
    load_case c{argument.substr(0, at), {}};
    const auto number = [&](std::size_t from) {
        return static_cast<std::size_t>(std::stoul(choice.substr(from))) - 1;
    };
    if (choice.starts_with("column=")) c.options.column = number(7);
    if (choice.starts_with("sheet=")) c.options.sheet = number(6);
    return c;
}

void load_file(benchmark::State& state, const load_case& c) {
    for (auto _ : state) {
        try {
            const auto list = quillmere::load_accounts(c.file, c.options);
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
        const std::string argument(argv[i]);
        const load_case c = case_of(argument);
        const std::string name = std::filesystem::path(argument).filename().string();
        benchmark::RegisterBenchmark(("load/" + name).c_str(), load_file, c)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
