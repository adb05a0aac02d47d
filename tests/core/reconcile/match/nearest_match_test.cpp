#include "core/reconcile/match/nearest_match.hpp"
#include "core/reconcile/reference/plain_match.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/reconcile/reference/levenshtein.hpp"

namespace quillmere {
namespace {

TEST(levenshtein_distance, counts_code_points) {
    EXPECT_EQ(levenshtein_distance("", "abc"), 3u);
    EXPECT_EQ(levenshtein_distance("abc", ""), 3u);
    EXPECT_EQ(levenshtein_distance("kitten", "sitting"), 3u);
    EXPECT_EQ(levenshtein_distance("12", "21"), 2u);
    EXPECT_EQ(levenshtein_distance("13800138000", "13800183000"), 2u);
    EXPECT_EQ(levenshtein_distance("中文", "中"), 1u);
    EXPECT_EQ(levenshtein_distance("𝟏a", "a"), 1u);
    EXPECT_EQ(levenshtein_distance("𝟏", "𝟐"), 1u);
}

// The nearest database account to `acc`, or the empty text for none.
std::string find_best_match(std::string_view acc, const packed_accounts& database_accounts) {
    const std::size_t pos = find_best_matches({acc}, database_accounts).front();
    return pos == no_match ? std::string() : std::string(database_accounts[pos]);
}

struct match_case {
    const char* what;
    std::string acc;
    packed_accounts database;
    std::string expected;
};

void PrintTo(const match_case& c, std::ostream* os) { *os << c.what; }

class nearest_match_cases : public ::testing::TestWithParam<match_case> {};

TEST_P(nearest_match_cases, fast_and_plain_agree_with_the_expected_account) {
    const match_case& c = GetParam();
    EXPECT_EQ(find_best_match_plain(c.acc, c.database), c.expected);
    EXPECT_EQ(find_best_match(c.acc, c.database), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    table, nearest_match_cases,
    ::testing::Values(
        match_case{"six characters, one wrong", "AB12C9", {"XYZ", "AB12CD"}, "AB12CD"},
        match_case{"six characters, two wrong", "AB12X9", {"AB12CD"}, ""},
        match_case{"seven characters, two wrong", "AB12CXY", {"AB12CDE"}, "AB12CDE"},
        match_case{"seven characters, three wrong", "AB1XCYZ", {"AB12CDE"}, ""},
        match_case{"one code point short", "AB12CD3", {"AB12CD34"}, "AB12CD34"},
        match_case{"one code point long", "AB12CD345", {"AB12CD34"}, "AB12CD34"},
        match_case{"two longer is outside the window", "12345678", {"1234567890"}, ""},
        match_case{"two shorter is outside the window", "AB12CD3456", {"AB12CD34"}, ""},
        match_case{"first in database order wins a tie", "QW12E6", {"QW12E7", "QW12E8"}, "QW12E7"},
        match_case{"smaller distance beats earlier position",
                   "ABCDEFGH",
                   {"ABCDEFXY", "ABCDEFGX"},
                   "ABCDEFGX"},
        match_case{"swap of neighbours costs two", "13800183000", {"13800138000"}, "13800138000"},
        match_case{"swap in a short account is too far", "1243", {"1234"}, ""},
        match_case{"empty database", "AB12", {}, ""},
        match_case{"empty text is no account", "", {"A", "B"}, ""},
        match_case{"limit follows the client account: six", "ABCDEF", {"ABCDXFG"}, ""},
        match_case{"limit follows the client account: seven", "ABCDXFG", {"ABCDEF"}, "ABCDEF"},
        match_case{"Chinese counts code points", "张三丰", {"张三"}, "张三"},
        match_case{"outside the BMP counts one code point", "A𝟏𝟐B", {"A𝟏𝟑B"}, "A𝟏𝟑B"},
        match_case{
            "length window counts code points, not bytes", "ABCDEFG", {"ABCDEF𝟏"}, "ABCDEF𝟏"}));

TEST(find_best_matches, answers_each_query_in_order) {
    const packed_accounts database{"AB12CD34", "AB12CD35"};
    const std::vector<std::string_view> queries{"AB12CD36", "ZZZZZZZZ", "AB12CD3"};
    EXPECT_EQ(find_best_matches(queries, database), (std::vector<std::size_t>{0, no_match, 0}));
}

// run_check never asks for an account that is in the database, but the answer must still be
// the plain one: distance 0 beats an earlier account at distance 1, in every path.
TEST(find_best_matches, an_account_in_the_database_is_its_own_match) {
    const packed_accounts database{"AB12CD35", "AB12CD34", "ABCDEFGHIJK", "ABCDEFGHIJ"};
    const std::vector<std::string_view> queries{"AB12CD34", "ABCDEFGHIJ"};
    ASSERT_EQ(find_best_match_position_plain(queries[0], database), 1u);
    ASSERT_EQ(find_best_match_position_plain(queries[1], database), 3u);
    using source = match_options::source;
    for (const auto candidates : {source::deletions, source::pieces}) {
        match_options options;
        options.how = match_options::method::index;
        options.candidates = candidates;
        EXPECT_EQ(find_best_matches(queries, database, options), (std::vector<std::size_t>{1, 3}));
    }
    match_options scan;
    scan.how = match_options::method::scan;
    EXPECT_EQ(find_best_matches(queries, database, scan), (std::vector<std::size_t>{1, 3}));
}

// The programs never pass an empty database account, but the matcher takes any list: the empty
// account is one code point from every one-character query, and the plain answer for it.
TEST(find_best_matches, an_empty_database_account_is_measured_like_any_other) {
    const packed_accounts database{"", "b", "bc"};
    const std::vector<std::string_view> queries{"a", "b", "", "ab"};
    std::vector<std::size_t> plain;
    for (std::string_view query : queries) {
        plain.push_back(find_best_match_position_plain(query, database));
    }
    ASSERT_EQ(plain, (std::vector<std::size_t>{0, 1, no_match, 1}));
    using source = match_options::source;
    for (const auto candidates : {source::chosen, source::deletions, source::pieces}) {
        match_options options;
        options.how = match_options::method::index;
        options.candidates = candidates;
        options.shape = {2, 1};
        EXPECT_EQ(find_best_matches(queries, database, options), plain);
    }
    match_options scan;
    scan.how = match_options::method::scan;
    EXPECT_EQ(find_best_matches(queries, database, scan), plain);
}

// The scan, the deletion join and the piece indexes (of two pieces where they fit).
std::vector<match_options> every_way() {
    using method = match_options::method;
    using source = match_options::source;
    std::vector<match_options> ways;
    for (const auto& [how, candidates] :
         {std::pair{method::scan, source::chosen}, std::pair{method::index, source::deletions},
          std::pair{method::index, source::pieces}}) {
        match_options& options = ways.emplace_back();
        options.how = how;
        options.candidates = candidates;
        options.shape = {2, 1};
    }
    return ways;
}

// The equally near alternatives, known by hand, by every path and by the plain procedure.
TEST(find_best_matches, counts_and_lists_the_equally_near_alternatives) {
    const packed_accounts database{
        "QW12E7",      "QW12E8",       "QW12E",       "QW1",          // 0-3
        "13800138000", "13800138001",  "1380013800",  "13800138003",  // 4-7
        "13800138004", "138001380090", "13800138006", "13800138",     // 8-11
        "13800138070"};                                               // 12
    const std::vector<std::string_view> queries{
        "QW12E6",       // QW12E7; QW12E8 and QW12E (one shorter) tie; QW1 is outside the window
        "13800138009",  // 13800138000; six more at distance 1, the first five listed
        "AB",           // no match, no alternatives
        "13800138075",  // 13800138070 alone at distance 1 (the others are at 2)
    };
    const alternatives_list expected{
        {0, 2, {1, 2, 0, 0, 0}},
        {1, 6, {5, 6, 7, 8, 9}},
    };
    for (std::size_t q = 0; q < expected.size(); ++q) {
        equal_alternatives plain = find_equal_alternatives_plain(queries[q], database);
        plain.query = static_cast<std::uint32_t>(q);
        EXPECT_EQ(plain, expected[q]) << queries[q];
    }
    for (const match_options& options : every_way()) {
        alternatives_list alternatives;
        EXPECT_EQ(find_best_matches(queries, database, options, &alternatives),
                  (std::vector<std::size_t>{0, 4, no_match, 12}));
        EXPECT_EQ(alternatives, expected);
    }
}

// The programs never hold the same database account twice, but the matcher takes any list: a
// query that is an account held twice ties at distance 0, as the plain procedure counts it.
TEST(find_best_matches, an_account_held_twice_ties_at_distance_zero) {
    const packed_accounts database{"13800138001", "13800138000", "13800138000"};
    const std::vector<std::string_view> queries{"13800138000"};
    equal_alternatives plain = find_equal_alternatives_plain(queries[0], database);
    ASSERT_EQ(plain, (equal_alternatives{0, 1, {2, 0, 0, 0, 0}}));
    for (const match_options& options : every_way()) {
        alternatives_list alternatives;
        EXPECT_EQ(find_best_matches(queries, database, options, &alternatives),
                  std::vector<std::size_t>{1});
        EXPECT_EQ(alternatives, alternatives_list{plain});
    }
}

}  // namespace
}  // namespace quillmere
