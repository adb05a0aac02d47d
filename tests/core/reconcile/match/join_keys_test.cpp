#include "core/reconcile/match/join_keys.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/accounts/utf8.hpp"
#include "core/reconcile/reference/levenshtein.hpp"

namespace quillmere {
namespace {

// The rounds of a join that cuts each kind of key into `shares`.
std::vector<join_round> rounds_of(std::size_t shares) {
    return plan_join_rounds(shares, shares, 1);
}

// Every key of every text, round by round.
std::vector<std::vector<std::set<std::uint64_t>>> keys_by_round(
    const join_keys& keys, const std::vector<std::u32string>& texts,
    const std::vector<join_round>& rounds) {
    std::vector<std::vector<std::set<std::uint64_t>>> all(texts.size());
    join_key_maker maker(keys);
    for (std::size_t t = 0; t < texts.size(); ++t) {
        std::size_t made = 0;
        for (const join_round& round : rounds) {
            std::set<std::uint64_t>& some = all[t].emplace_back();
            maker.for_each(texts[t], round, [&](std::uint64_t key) {
                some.insert(key);
                ++made;
            });
        }
        EXPECT_LE(made, keys.bound(texts[t].size()));
    }
    return all;
}

bool meet(const std::vector<std::set<std::uint64_t>>& a,
          const std::vector<std::set<std::uint64_t>>& b) {
    for (std::size_t round = 0; round < a.size(); ++round) {
        for (std::uint64_t key : a[round]) {
            if (b[round].count(key)) return true;
        }
    }
    return false;
}

struct keys_case {
    const char* name;
    unsigned distance;
    std::size_t shortest, longest;  // of the accounts and the queries
    std::size_t query_count;
    // Within two: the queries have met their accounts within one already, so that pairs of one
    // length need meet here only if they differ in two places at most.
    bool met_within_one = false;
};

std::size_t places_apart(std::u32string_view a, std::u32string_view b) {
    std::size_t apart = 0;
    for (std::size_t i = 0; i < a.size(); ++i) apart += a[i] != b[i];
    return apart;
}

// The join is exact only if every pair within its distance shares a key in some round, whichever
// way the lengths one apart are met (the rarer side of a length takes the costlier keys, so few
// queries of a length and many of the next try every way), and however many rounds there are.
TEST(join_keys, every_pair_within_the_distance_shares_a_key_in_one_round) {
    const keys_case cases[] = {
        {"one edit, every length from nothing", 1, 0, 7, 60},
        {"two edits, few queries", 2, 2, 9, 25},
        {"two edits, as many queries as accounts", 2, 2, 9, 120},
        {"two edits after one, few queries", 2, 2, 9, 25, true},
        {"two edits after one, as many queries as accounts", 2, 2, 9, 120, true},
    };
    const std::u32string alphabet = U"01a𝟏";  // runs of equal code points are common
    for (const keys_case& c : cases) {
        std::mt19937 random(11);
        const auto make = [&](std::size_t count) {
            std::vector<std::u32string> texts;
            while (texts.size() < count) {
                std::u32string text(c.shortest + random() % (c.longest - c.shortest + 1), U' ');
                for (char32_t& point : text) point = alphabet[random() % alphabet.size()];
                texts.push_back(text);
            }
            return texts;
        };
        const std::vector<std::u32string> accounts = make(120), queries = make(c.query_count);
        std::vector<std::size_t> account_lengths(c.longest + 1), query_lengths(c.longest + 1);
        for (const auto& text : accounts) ++account_lengths[text.size()];
        for (const auto& text : queries) ++query_lengths[text.size()];
        const std::vector<char> met(c.longest + 1, c.met_within_one ? 1 : 0);
        const join_key_plan plan = plan_join_keys(c.distance, query_lengths, account_lengths, met);
        for (std::size_t shares : {1, 3}) {
            const std::vector<join_round> rounds = rounds_of(shares);
            const auto query_keys = keys_by_round(plan.queries, queries, rounds);
            const auto account_keys = keys_by_round(plan.accounts, accounts, rounds);
            std::size_t pairs = 0;
            for (std::size_t q = 0; q < queries.size(); ++q) {
                for (std::size_t a = 0; a < accounts.size(); ++a) {
                    const std::size_t apart = queries[q].size() > accounts[a].size()
                                                  ? queries[q].size() - accounts[a].size()
                                                  : accounts[a].size() - queries[q].size();
                    if (apart > 1 || levenshtein_distance(utf8::encode(queries[q]),
                                                          utf8::encode(accounts[a])) > c.distance) {
                        continue;
                    }
                    if (c.met_within_one && apart == 0 &&
                        places_apart(queries[q], accounts[a]) > 2) {
                        continue;
                    }
                    ++pairs;
                    ASSERT_TRUE(meet(query_keys[q], account_keys[a]))
                        << c.name << ", " << shares << " shares: '" << utf8::encode(queries[q])
                        << "' and '" << utf8::encode(accounts[a]) << "'";
                }
            }
            EXPECT_GT(pairs, 100u) << c.name;
        }
    }
}

// Within two edits the keys meet no equal-length texts three or more edits apart, as deletion
// neighbourhoods do: only those a deletion and an insertion apart, or two substitutions.
TEST(join_keys, within_two_texts_of_one_length_meet_only_if_at_most_two_edits_apart) {
    std::vector<std::size_t> lengths(12);
    lengths[11] = 1;
    const join_key_plan plan = plan_join_keys(2, lengths, lengths);
    const std::vector<std::u32string> queries{U"13800138000"};
    const std::vector<std::u32string> accounts{
        U"13800183000",  // neighbours swapped: two substitutions
        U"13800138099",  // two substitutions
        U"38001380001",  // a deletion and an insertion
        U"13800183099",  // four substitutions
        U"31800138090",  // three edits, though each leaves the same nine when it loses two
    };
    const auto query_keys = keys_by_round(plan.queries, queries, rounds_of(1));
    const auto account_keys = keys_by_round(plan.accounts, accounts, rounds_of(1));
    const bool expected[] = {true, true, true, false, false};
    for (std::size_t a = 0; a < accounts.size(); ++a) {
        EXPECT_EQ(meet(query_keys[0], account_keys[a]), expected[a]) << utf8::encode(accounts[a]);
    }
}

// ASCII accounts are read as bytes, others as code points: a text gives the same keys either way.
TEST(join_keys, ascii_bytes_give_the_keys_of_their_code_points) {
    for (unsigned distance : {1u, 2u}) {
        std::vector<std::size_t> lengths(13);
        lengths[10] = lengths[11] = lengths[12] = 1;
        const join_key_plan plan = plan_join_keys(distance, lengths, lengths);
        for (const join_round& round : rounds_of(2)) {
            join_key_maker maker(plan.queries);
            std::vector<std::uint64_t> from_bytes, from_points;
            maker.for_each(std::string_view("13800138000"), round,
                           [&](std::uint64_t key) { from_bytes.push_back(key); });
            maker.for_each(std::u32string_view(U"13800138000"), round,
                           [&](std::uint64_t key) { from_points.push_back(key); });
            EXPECT_EQ(from_bytes, from_points) << distance;
        }
    }
}

}  // namespace
}  // namespace quillmere
