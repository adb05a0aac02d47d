#include "core/reconcile/match/prepared_query.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/reconcile/reference/levenshtein.hpp"

namespace quillmere {
namespace {

std::u32string points(std::string_view text) { return {text.begin(), text.end()}; }

// Both ways of testing: one code point at a time, and (where the texts are short enough) 16 at
// once, from a buffer that may be read past the account's end, as the matcher's slots can. What
// lies past the end is the query's own text, as the next slot may hold much the same account.
void expect_distance(const prepared_query& prepared, std::string_view query,
                     std::string_view account, std::size_t bound, std::size_t expected) {
    EXPECT_EQ(prepared.bounded_distance(account, bound), expected)
        << query << " / " << account << " bound " << bound;
    std::string readable(account);
    for (std::size_t i = 0; i < prepared_query::short_text; ++i) {
        readable += query[i % query.size()];
    }
    EXPECT_EQ(prepared.bounded_distance(std::string_view(readable).substr(0, account.size()), bound,
                                        true),
              expected)
        << query << " / " << account << " bound " << bound << ", read ahead";
}

// Every text of up to `longest` characters over a three-letter alphabet.
std::vector<std::string> all_texts(std::size_t longest) {
    std::vector<std::string> texts{""};
    for (std::size_t begin = 0; texts[begin].size() < longest; ++begin) {
        for (const char c : std::string_view("ab1")) texts.push_back(texts[begin] + c);
    }
    return texts;
}

// One prepared query serves query after query: each one's places must not linger.
TEST(prepared_query, agrees_with_the_full_table_up_to_the_bound) {
    const std::vector<std::string> texts = all_texts(5);
    prepared_query prepared;
    for (const std::string& query : texts) {
        if (!prepared.assign(points(query))) {
            ASSERT_TRUE(query.empty());
            continue;
        }
        for (const std::string& account : texts) {
            const std::size_t full = levenshtein_distance(query, account);
            for (std::size_t bound = 0; bound <= 2; ++bound) {
                expect_distance(prepared, query, account, bound, std::min(full, bound + 1));
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// Queries up to the longest, against accounts a few edits away that may be two longer still:
// the bands and the distance table's last row sit at the top of the 64 bits; and queries
// around the longest that are tested 16 code points at once.
TEST(prepared_query, long_queries_and_edits_anywhere) {
    std::mt19937 random(17);
    const std::string alphabet = "0123";
    prepared_query prepared;
    for (int round = 0; round < 3000; ++round) {
        // Every other query is short: 14 to 17 code points, around the length tested at once.
        const std::size_t length = round % 2 == 0 ? prepared_query::longest - random() % 4
                                                  : prepared_query::short_text - 2 + random() % 4;
        std::string query(length, ' ');
        for (char& c : query) c = alphabet[random() % alphabet.size()];
        ASSERT_TRUE(prepared.assign(points(query)));
        std::string account = query;
        for (int edits = static_cast<int>(random() % 4); edits > 0; --edits) {
            const std::size_t at = random() % (account.size() + 1);
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0:
                    account.insert(account.begin() + static_cast<std::ptrdiff_t>(at), c);
                    break;
                case 1:
                    if (at < account.size()) account.erase(at, 1);
                    break;
                default:
                    if (at < account.size()) account[at] = c;
            }
        }
        const std::size_t full = levenshtein_distance(query, account);
        for (std::size_t bound = 0; bound <= 2; ++bound) {
            expect_distance(prepared, query, account, bound, std::min(full, bound + 1));
        }
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(prepared_query, takes_only_ascii_queries_up_to_the_longest) {
    prepared_query prepared;
    EXPECT_FALSE(prepared.assign(std::u32string_view()));
    EXPECT_FALSE(prepared.assign(points(std::string(prepared_query::longest + 1, '7'))));
    EXPECT_FALSE(prepared.assign(std::u32string_view(U"12张3")));
    EXPECT_FALSE(prepared.assign(std::u32string_view(U"12\u00803")));
    ASSERT_TRUE(prepared.assign(points(std::string(prepared_query::longest, '7'))));
    EXPECT_EQ(prepared.bounded_distance(std::string(prepared_query::longest + 2, '7'), 2), 2u);
    ASSERT_TRUE(prepared.assign(std::u32string_view(U"\u007F1")));
    EXPECT_EQ(prepared.bounded_distance("\x7F", 1), 1u);
    EXPECT_EQ(prepared.bounded_distance("", 2), 2u);
}

}  // namespace
}  // namespace quillmere
