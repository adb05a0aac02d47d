#include "core/reconcile/match/deletion_variants.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace quillmere {
namespace {

std::set<std::u32string> deletions_by_hand(const std::u32string& text, unsigned deletions) {
    std::set<std::u32string> variants{text};
    if (deletions == 0) return variants;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::u32string one = text;
        one.erase(i, 1);
        for (const std::u32string& v : deletions_by_hand(one, deletions - 1)) variants.insert(v);
    }
    return variants;
}

std::vector<std::uint64_t> hashes_of(deletion_hasher& hasher, std::u32string_view text,
                                     unsigned deletions) {
    std::vector<std::uint64_t> hashes;
    hasher.for_each(text, deletions, [&](std::uint64_t h) { hashes.push_back(h); });
    return hashes;
}

// The join is exact only if a text reached by different deletions always hashes the same and
// none is left out.
TEST(deletion_hasher, hashes_every_variant_the_same_whichever_way_it_was_reached) {
    std::mt19937 random(7);
    const std::u32string alphabet = U"11a𝟏中";  // repeats make runs of equal code points common
    deletion_hasher hasher;
    for (int round = 0; round < 400; ++round) {
        std::u32string text(random() % 9, U' ');
        for (char32_t& c : text) c = alphabet[random() % alphabet.size()];
        for (unsigned deletions = 0; deletions <= 2; ++deletions) {
            std::set<std::uint64_t> want;
            for (const std::u32string& v : deletions_by_hand(text, deletions)) {
                want.insert(hashes_of(hasher, v, 0).front());
            }
            const std::vector<std::uint64_t> got = hashes_of(hasher, text, deletions);
            ASSERT_EQ(std::set<std::uint64_t>(got.begin(), got.end()), want)
                << "round " << round << " deletions " << deletions;
            ASSERT_LE(got.size(), deletion_variant_bound(text.size(), deletions));
        }
    }
}

// Runs of repeated digits are common in account numbers; each of their variants comes once.
TEST(deletion_hasher, a_run_of_equal_code_points_yields_each_variant_once) {
    deletion_hasher hasher;
    EXPECT_EQ(hashes_of(hasher, U"0000", 2).size(), 3u);  // 0000, 000, 00
    EXPECT_EQ(hashes_of(hasher, U"1000", 2).size(), 5u);  // 1000, 000, 100, 00, 10
}

}  // namespace
}  // namespace quillmere
