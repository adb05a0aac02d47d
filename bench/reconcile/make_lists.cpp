// Writes the database and client lists of one workload as text files, one account per line:
//   reconcile_make_lists KIND DATABASE_SIZE CLIENT_SIZE SEED DIRECTORY
// gives DIRECTORY/db.txt and DIRECTORY/client.txt (see workloads.hpp for the kinds). The kind
// distinct_phone11 writes lists too large to hold as strings, up to the file limit and past it:
// DATABASE_SIZE distinct 11-digit mobile numbers, and CLIENT_SIZE more, the first half of them
// from the database, written as they are made.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/reconcile/workloads.hpp"

namespace {

void write_list(const std::filesystem::path& path, const std::vector<std::string>& accounts) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& account : accounts) out << account << '\n';
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Number i of a permutation of the 7 * 10^9 mobile numbers (1, then 3 to 9, then nine digits):
// distinct for distinct i, and spread over all of them.
std::string distinct_phone(std::uint64_t i, std::uint64_t seed) {
    constexpr std::uint64_t numbers = 7'000'000'000ULL;
    // 2654435761 is prime and none of 2, 5, 7: a multiplier that permutes the numbers.
    const std::uint64_t n = (i * 2654435761ULL + seed) % numbers;
    char text[12];
    std::snprintf(text, sizeof text, "1%c%09llu", static_cast<char>('3' + n / 1'000'000'000ULL),
                  static_cast<unsigned long long>(n % 1'000'000'000ULL));
    return text;
}

void write_distinct_phones(const std::filesystem::path& path, std::uint64_t first,
                           std::uint64_t count, std::uint64_t seed) {
    std::ofstream out(path, std::ios::binary);
    std::string block;
    for (std::uint64_t i = first; i < first + count; ++i) {
        block += distinct_phone(i, seed);
        block += '\n';
        if (block.size() >= (std::size_t{1} << 20)) {
            out << block;
            block.clear();
        }
    }
    out << block;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(
            stderr,
            "usage: %s KIND DATABASE_SIZE CLIENT_SIZE SEED DIRECTORY\n"
            "KIND: phone11 digits7 alnum card iban short ties long shared_prefix around64 "
            "binary100 random5000 random10000 changed100k changed1m two_changes near_identical "
            "distinct_phone11\n",
            argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path directory(argv[5]);
        if (std::string_view(argv[1]) == "distinct_phone11") {
            const std::uint64_t database = std::stoull(argv[2]), client = std::stoull(argv[3]);
            const std::uint64_t seed = std::stoull(argv[4]);
            std::filesystem::create_directories(directory);
            write_distinct_phones(directory / "db.txt", 0, database, seed);
            write_distinct_phones(directory / "client.txt",
                                  database - std::min(database, client / 2), client, seed);
            return 0;
        }
        const auto w = quillmere::bench::make_workload(argv[1], std::stoul(argv[2]),
                                                       std::stoul(argv[3]), std::stoull(argv[4]));
        std::filesystem::create_directories(directory);
        write_list(directory / "db.txt", w.database);
        write_list(directory / "client.txt", w.client);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
