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
#include "core/reconcile/match/nearest_match.hpp"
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
        // Long enough that pieces are the cheaper way, with lengths on both sides of 64.
        {"around_64", alnum, [=](std::mt19937& r) { return random_text(r, alnum, 62, 67); }},
        // Most of the text shared: piece values that many accounts hold.
        {"shared_prefix", dense,
         [=](std::mt19937& r) { return std::u32string(16, U'3') + random_text(r, dense, 24, 28); }},
        // Bank cards: a bank's prefix, then 10 to 13 digits.
        {"card", digits,
         [=](std::mt19937& r) { return U"622202" + random_text(r, digits, 10, 13); }},
        // IBAN-like: country letters, check digits, a bank code every account shares, digits.
        {"iban", digits,
         [=](std::mt19937& r) {
             return U"DE" + random_text(r, digits, 2, 2) + U"3704" + random_text(r, digits, 14, 14);
         }},
        // One text changed in one or two places: every piece value is every account's but for
        // those places.
        {"near_identical", dense,
         [=](std::mt19937& r) {
             static const std::u32string common = U"0123012301230123301221003210012333210123";
             std::u32string text = common;
             for (int place = 1 + static_cast<int>(r() % 2); place > 0; --place) {
                 text[r() % text.size()] = dense[r() % dense.size()];
             }
             return text;
         }},
        // Every length from 1 to 24 over a small alphabet: each length in turn below, at and
        // above the number of pieces a shape cuts, where its lookups meet the account's ends.
        {"every_length", U"012", [=](std::mt19937& r) { return random_text(r, U"012", 1, 24); }},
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
    using source = match_options::source;
    const auto index = [](const char* name, std::size_t threads, source candidates,
                          piece_shape shape = {}, std::size_t hot_count = 64) {
        configuration made{name, {}};
        made.options.how = method::index;
        made.options.threads = threads;
        made.options.candidates = candidates;
        made.options.shape = shape;
        made.options.hot_count = hot_count;
        return made;
    };
    configuration small_memory =
        index("deletions, three threads, tiny groups and chunks", 3, source::deletions);
    small_memory.options.join.build_variants = 700;
    small_memory.options.join.chunk_variants = 300;
    configuration scan{"scan", {}};
    scan.options.how = method::scan;
    scan.options.threads = 2;
    return {
        index("deletions, one thread", 1, source::deletions),
        small_memory,
        index("three pieces, keys of one", 2, source::pieces, {3, 1}),
        index("four pieces, keys of two, hot values from 2 accounts", 3, source::pieces, {4, 2}, 2),
        index("five pieces, keys of three, hot values from 3 accounts", 2, source::pieces, {5, 3},
              3),
        index("eight pieces, keys of one, hot values from 2 accounts", 3, source::pieces, {8, 1},
              2),
        index("as the costs choose, hot values from 4 accounts", 2, source::chosen, {}, 4),
        index("as the costs choose", 1, source::chosen),
        scan,
    };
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
                      differential_case{6, 400, 120}, differential_case{6, 120, 300},
                      differential_case{7, 1200, 300}, differential_case{7, 250, 600},
                      differential_case{8, 1200, 300}, differential_case{8, 250, 600},
                      differential_case{9, 600, 200}, differential_case{9, 150, 300},
                      differential_case{10, 1200, 300}, differential_case{10, 250, 1000}));

}  // namespace
}  // namespace quillmere
