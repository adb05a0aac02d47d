// Writes the database and client lists of one workload as text files, one account per line:
//   reconcile_make_lists KIND DATABASE_SIZE CLIENT_SIZE SEED DIRECTORY
// gives DIRECTORY/db.txt and DIRECTORY/client.txt (see workloads.hpp for the kinds).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/reconcile/workloads.hpp"

namespace {

void write_list(const std::filesystem::path& path, const std::vector<std::string>& accounts) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& account : accounts) out << account << '\n';
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(
            stderr,
            "usage: %s KIND DATABASE_SIZE CLIENT_SIZE SEED DIRECTORY\n"
            "KIND: phone11 digits7 alnum card iban short ties long shared_prefix around64 "
            "binary100 random5000 random10000 changed100k changed1m two_changes near_identical\n",
            argv[0]);
        return 2;
    }
    try {
        const auto w = quillmere::bench::make_workload(argv[1], std::stoul(argv[2]),
                                                       std::stoul(argv[3]), std::stoull(argv[4]));
        const std::filesystem::path directory(argv[5]);
        std::filesystem::create_directories(directory);
        write_list(directory / "db.txt", w.database);
        write_list(directory / "client.txt", w.client);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
