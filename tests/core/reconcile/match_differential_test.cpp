// The index against the plain procedure on seeded random lists: the answers must be identical,
// position for position, and so must the equally near alternatives, whatever path, thread
// count or memory limit the index takes.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/accounts/utf8.hpp"
#include "core/reconcile/nearest_match.hpp"
#include "core/reconcile/reference/plain_match.hpp"

namespace quillmere {
namespace {

using text_maker = std::function<std::u32string(std::mt19937&)>;

std::u32string random_text(std::mt19937& random, std::u32string_view alphabet, std::size_t shortest,
                           std::size_t longest) {
    std::u32string text(shortest + random() % (longest - shortest + 1), U' ');
    for (char32_t& c : text) c = alphabet[random() % alphabet.size()];
    return text;
}

// One to three typos: substitution, insertion, deletion or a swap of neighbours.
std::u32string with_typos(std::u32string text, std::u32string_view alphabet, std::mt19937& random) {
    const int typos = 1 + static_cast<int>(random() % 3);
    for (int t = 0; t < typos && !text.empty(); ++t) {
        const std::size_t at = random() % text.size();
        const char32_t c = alphabet[random() % alphabet.size()];
        switch (random() % 4) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
                break;
            case 2:
                text.erase(at, 1);
                break;
            default:
                if (at + 1 < text.size()) std::swap(text[at], text[at + 1]);
        }
    }
    return text;
}

struct list_kind {
    const char* name;
    std::u32string alphabet;
    text_maker make;
};

std::vector<list_kind> list_kinds() {
    const std::u32string digits = U"0123456789";
    const std::u32string dense = U"0123";
    const std::u32string alnum = U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const std::u32string mixed = U"12AZ张三丰𝟏𝟐😀";
    return {
        {"digits", digits, [=](std::mt19937& r) { return U"138" + random_text(r, digits, 3, 9); }},
        {"short_dense", dense, [=](std::mt19937& r) { return random_text(r, dense, 1, 7); }},
        {"alphanumeric", alnum, [=](std::mt19937& r) { return random_text(r, alnum, 8, 20); }},
        {"non_ascii_and_non_bmp", mixed,
         [=](std::mt19937& r) { return random_text(r, mixed, 1, 10); }},
        // A few stems with many close relatives each: ties at equal distances are the rule.
        {"near_duplicates", dense,
         [=](std::mt19937& r) {
             static const std::u32string stems[] = {U"3012301", U"12301230", U"2222333300"};
             return with_typos(stems[r() % 3], dense, r);
         }},
        // Queries of up to 64 code points are joined, longer ones go through the segment index,
        // and both meet accounts on the other side of the limit.
        {"across_the_join_limit", alnum,
         [=](std::mt19937& r) { return random_text(r, alnum, 62, 67); }},
        // Most of the text shared: segment keys that many accounts hold.
        {"shared_prefix", dense,
         [=](std::mt19937& r) { return std::u32string(16, U'3') + random_text(r, dense, 24, 28); }},
    };
}

struct lists {
    std::vector<std::string> database;
    std::vector<std::string> client_texts;
};

// Distinct database accounts, and queries that are not among them (as run_check asks only
// for accounts absent from the database): typos of database accounts, fresh accounts, and the
// empty text.
lists make_lists(const list_kind& kind, std::size_t database_size, std::size_t query_count,
                 unsigned seed) {
    std::mt19937 random(seed);
    lists made;
    std::set<std::string> seen;
    while (made.database.size() < database_size) {
        std::string account = utf8::encode(kind.make(random));
        if (!account.empty() && seen.insert(account).second) made.database.push_back(account);
    }
    made.client_texts.push_back("");
    while (made.client_texts.size() < query_count) {
        const std::u32string base =
            random() % 3 == 0 ? kind.make(random)
                              : utf8::decode(made.database[random() % made.database.size()]);
        std::string query = utf8::encode(with_typos(base, kind.alphabet, random));
        if (!seen.count(query)) made.client_texts.push_back(query);
    }
    return made;
}

struct configuration {
    const char* name;
    match_options options;
};

std::vector<configuration> configurations() {
    using method = match_options::method;
    configuration one_thread{"index, one thread", {}};
    one_thread.options.how = method::index;
    one_thread.options.threads = 1;
    configuration small_memory{"index, three threads, tiny groups and chunks", {}};
    small_memory.options.how = method::index;
    small_memory.options.threads = 3;
    small_memory.options.join.build_variants = 700;
    small_memory.options.join.chunk_variants = 300;
    configuration segments{"index, long accounts from 9 code points", {}};
    segments.options.how = method::index;
    segments.options.threads = 2;
    segments.options.longest_joined = 8;
    configuration crowded{"index, long accounts from 9 code points, keys of at most 2 accounts",
                          {}};
    crowded.options.how = method::index;
    crowded.options.threads = 3;
    crowded.options.longest_joined = 8;
    crowded.options.segment_key_limit = 2;
    configuration scan{"scan", {}};
    scan.options.how = method::scan;
    scan.options.threads = 2;
    return {one_thread, small_memory, segments, crowded, scan};
}

struct differential_case {
    std::size_t kind;
    std::size_t database_size;
    std::size_t query_count;
};

void PrintTo(const differential_case& c, std::ostream* os) {
    *os << list_kinds()[c.kind].name << ", " << c.database_size << " x " << c.query_count;
}

class index_against_plain : public ::testing::TestWithParam<differential_case> {};

}  // namespace

void PrintTo(const equal_alternatives& a, std::ostream* os) {
    *os << "query " << a.query << ": " << a.count << " [";
    for (std::size_t i = 0; i < a.listed(); ++i) *os << (i ? " " : "") << a.positions[i];
    *os << "]";
}

namespace {

TEST_P(index_against_plain, gives_the_same_position_for_every_query) {
    const differential_case& c = GetParam();
    const lists made = make_lists(list_kinds()[c.kind], c.database_size, c.query_count,
                                  static_cast<unsigned>(1000 + c.kind * 10 + c.query_count));
    const std::vector<std::string_view> queries(made.client_texts.begin(), made.client_texts.end());
    const packed_accounts database(made.database);
    std::vector<std::size_t> plain;
    alternatives_list plain_alternatives;
    std::size_t matched = 0;
    for (std::string_view query : queries) {
        plain.push_back(find_best_match_position_plain(query, database));
        matched += plain.back() != no_match;
        equal_alternatives alternatives = find_equal_alternatives_plain(query, database);
        alternatives.query = static_cast<std::uint32_t>(plain.size() - 1);
        if (alternatives.count > 0) plain_alternatives.push_back(alternatives);
    }
    // Lists where everything or nothing matches would prove little.
    EXPECT_GT(matched, queries.size() / 10);
    EXPECT_LT(matched, queries.size());

    for (const configuration& config : configurations()) {
        // Asked for the alternatives or not, the matches are the same.
        alternatives_list alternatives;
        for (alternatives_list* asked : {static_cast<alternatives_list*>(nullptr), &alternatives}) {
            const std::vector<std::size_t> fast =
                find_best_matches(queries, database, config.options, asked);
            ASSERT_EQ(fast.size(), plain.size());
            for (std::size_t q = 0; q < plain.size(); ++q) {
                ASSERT_EQ(fast[q], plain[q])
                    << config.name << ": query " << q << " '" << made.client_texts[q] << "'";
            }
        }
        EXPECT_EQ(alternatives, plain_alternatives) << config.name;
    }
}

// More database accounts than queries (the index is built on the queries) and the reverse.
INSTANTIATE_TEST_SUITE_P(
    seeded, index_against_plain,
    ::testing::Values(differential_case{0, 1200, 300}, differential_case{0, 250, 1000},
                      differential_case{1, 1200, 300}, differential_case{1, 250, 1000},
                      differential_case{2, 1200, 300}, differential_case{2, 250, 1000},
                      differential_case{3, 1200, 300}, differential_case{3, 250, 1000},
                      differential_case{4, 1200, 300}, differential_case{4, 250, 1000},
                      differential_case{5, 200, 100}, differential_case{5, 80, 200},
                      differential_case{6, 400, 120}, differential_case{6, 120, 300}));

}  // namespace
}  // namespace quillmere
