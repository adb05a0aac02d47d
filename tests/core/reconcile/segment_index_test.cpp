#include "core/reconcile/segment_index.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/accounts/utf8.hpp"

namespace quillmere {
namespace {

std::string random_text(std::mt19937& random, std::size_t length) {
    static constexpr std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text(length, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    return text;
}

// Lists of 100-character accounts that share most of their text.
struct shared_shape {
    const char* name;
    std::function<std::string(std::mt19937&)> make;
};

void PrintTo(const shared_shape& shape, std::ostream* os) { *os << shape.name; }

std::vector<shared_shape> shared_shapes() {
    const std::string prefix(70, 'P');
    const std::string middle(60, 'M');
    std::mt19937 seeds(7);
    const std::vector<std::string> four{random_text(seeds, 70), random_text(seeds, 70),
                                        random_text(seeds, 70), random_text(seeds, 70)};
    return {
        {"a prefix of 70 that every account shares",
         [=](std::mt19937& r) { return prefix + random_text(r, 30); }},
        {"a suffix of 70 that every account shares",
         [=](std::mt19937& r) { return random_text(r, 30) + prefix; }},
        {"60 shared in the middle",
         [=](std::mt19937& r) { return random_text(r, 10) + middle + random_text(r, 30); }},
        {"four prefixes of 70, none held by a majority",
         [=](std::mt19937& r) { return four[r() % 4] + random_text(r, 30); }},
        {"half with a shared prefix, half without",
         [=](std::mt19937& r) {
             return r() % 2 ? prefix + random_text(r, 30) : random_text(r, 100);
         }},
    };
}

class segment_index_shared_text : public ::testing::TestWithParam<shared_shape> {};

// Every account would be a candidate of every query if the shared segments were looked up.
TEST_P(segment_index_shared_text, stays_selective_and_finds_the_account_a_typo_came_from) {
    std::mt19937 random(11);
    std::set<std::string> seen;
    std::vector<std::string> database;
    while (database.size() < 2000) {
        std::string account = GetParam().make(random);
        if (seen.insert(account).second) database.push_back(account);
    }
    const packed_accounts list(database);
    const account_texts accounts{list, measure_lengths(list, 2)};
    std::vector<std::uint32_t> positions(database.size());
    for (std::uint32_t p = 0; p < positions.size(); ++p) positions[p] = p;
    const segment_index index = make_segment_index(accounts, positions, 64, 2);

    prefix_hashes hashes;
    for (int i = 0; i < 50; ++i) {
        const std::uint32_t source = static_cast<std::uint32_t>(random() % database.size());
        std::u32string query = utf8::decode(database[source]);
        const std::size_t at = random() % query.size();
        switch (i % 3) {
            case 0:
                query[at] = U'小';
                break;
            case 1:
                query.insert(at, 1, U'小');
                break;
            default:
                query.erase(at, 1);
        }
        hashes.assign(query);
        std::vector<std::uint32_t> found, candidates;
        for_each_segment_candidate(index, query, hashes, found,
                                   [&](std::uint32_t p) { candidates.push_back(p); });
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), source), candidates.end()) << i;
        EXPECT_LE(candidates.size(), 8u) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(table, segment_index_shared_text, ::testing::ValuesIn(shared_shapes()));

}  // namespace
}  // namespace quillmere
