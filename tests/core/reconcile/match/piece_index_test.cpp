#include "core/reconcile/match/piece_index.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/accounts/utf8.hpp"
#include "core/reconcile/match/match_plan.hpp"
#include "core/reconcile/reference/levenshtein.hpp"

namespace quillmere {
namespace {

std::string random_text(std::mt19937& random, std::size_t length,
                        std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") {
    std::string text(length, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    return text;
}

// A database list, its texts as the matcher reads them, and every position of it.
struct indexed_list {
    packed_accounts list;
    account_texts texts;
    std::vector<std::uint32_t> positions;

    explicit indexed_list(const std::vector<std::string>& accounts)
        : list(accounts), texts{list, measure_lengths(list, 1)}, positions(accounts.size()) {
        std::iota(positions.begin(), positions.end(), 0);
    }
};

// Every change of at most two edits is tried on accounts of one length that share most of
// their text, in every shape and with hot values from few accounts or none: each account within
// the index's edits of a query must be among its candidates.
struct shape_case {
    piece_shape shape;
    unsigned edits;  // of the index
    std::size_t hot_count;
    unsigned query_edits = edits;  // what the queries are looked up within
};

void PrintTo(const shape_case& c, std::ostream* os) {
    *os << c.shape.pieces << " pieces, keys of " << c.shape.kept << ", " << c.edits
        << " edits, hot values from " << c.hot_count << ", queries within " << c.query_edits;
}

class piece_index_candidates : public ::testing::TestWithParam<shape_case> {};

TEST_P(piece_index_candidates, include_every_account_within_the_edits) {
    const shape_case& c = GetParam();
    std::mt19937 random(5);
    const std::string common = random_text(random, 24, "012");
    std::set<std::string> seen;
    std::vector<std::string> database;
    while (database.size() < 120) {
        std::string account = common;
        for (int place = static_cast<int>(random() % 4); place > 0; --place) {
            account[random() % account.size()] = "0123"[random() % 4];
        }
        if (seen.insert(account).second) database.push_back(account);
    }
    const indexed_list accounts(database);
    const piece_index index(accounts.texts, accounts.positions, 24, c.shape, c.edits, c.hot_count,
                            2);

    prefix_hashes hashes;
    std::vector<std::uint32_t> found;
    std::size_t near = 0;
    for (int i = 0; i < 400; ++i) {
        std::u32string query = utf8::decode(database[random() % database.size()]);
        for (int edit = static_cast<int>(random() % 3); edit > 0; --edit) {
            const std::size_t at = random() % (query.size() + 1);
            const char32_t c32 = U"01234"[random() % 5];
            switch (random() % 3) {
                case 0:
                    if (at < query.size()) query[at] = c32;
                    break;
                case 1:
                    query.insert(at, 1, c32);
                    break;
                default:
                    if (at < query.size()) query.erase(at, 1);
            }
        }
        if (query.size() < 23 || query.size() > 25) continue;
        hashes.assign(query);
        found.clear();
        index.find_candidates(query, hashes, c.query_edits, found);
        const std::string text = utf8::encode(query);
        for (std::uint32_t p = 0; p < database.size(); ++p) {
            if (levenshtein_distance(text, database[p]) > c.query_edits) continue;
            ++near;
            ASSERT_NE(std::find(found.begin(), found.end(), p), found.end())
                << "query " << text << " misses " << database[p];
        }
    }
    EXPECT_GT(near, 200u);
}

INSTANTIATE_TEST_SUITE_P(table, piece_index_candidates,
                         ::testing::Values(shape_case{{3, 1}, 2, 1000}, shape_case{{3, 1}, 2, 2},
                                           shape_case{{4, 2}, 2, 1000}, shape_case{{4, 2}, 2, 2},
                                           shape_case{{5, 3}, 2, 3}, shape_case{{12, 1}, 2, 2},
                                           shape_case{{6, 4}, 2, 2}, shape_case{{2, 1}, 1, 1000},
                                           shape_case{{3, 2}, 1, 2}, shape_case{{8, 1}, 1, 2},
                                           shape_case{{4, 2}, 2, 2, 1},
                                           shape_case{{12, 1}, 2, 2, 1},
                                           shape_case{{5, 3}, 2, 1000, 1}));

// Lists of 100-character accounts that share most of their text, the edits their queries are
// looked up within, and how many candidates a query may have, and the queries on average.
struct shared_shape {
    const char* name;
    std::function<std::string(std::mt19937&)> make;
    unsigned edits = 2;
    std::size_t most_each = 8;
    std::size_t most_on_average = 8;
};

void PrintTo(const shared_shape& shape, std::ostream* os) { *os << shape.name; }

std::vector<shared_shape> shared_shapes() {
    const std::string prefix(70, 'P');
    const std::string middle(60, 'M');
    std::mt19937 seeds(7);
    const std::vector<std::string> four{random_text(seeds, 70), random_text(seeds, 70),
                                        random_text(seeds, 70), random_text(seeds, 70)};
    const std::string common = random_text(seeds, 100);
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
        // Accounts changed elsewhere lie within two of a typo of one, so a query one typo away
        // is looked up within one, as the first pass does: the second pass asks only for
        // queries that the first found nothing for. A query that holds the common text in every
        // piece lies within one of every account changed in one place, and has them all for
        // candidates; a typo in the piece where the account was
        // changed leaves the query like every account changed there alone, and those (an eighth
        // of them or so) are its candidates.
        {"one text changed in one or two places",
         [=](std::mt19937& r) {
             std::string text = common;
             for (int place = 1 + static_cast<int>(r() % 2); place > 0; --place) {
                 text[r() % text.size()] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[r() % 26];
             }
             return text;
         },
         1, 2000, 60},
    };
}

class piece_index_shared_text : public ::testing::TestWithParam<shared_shape> {};

// Every account would be a candidate of every query if the shared pieces were looked up: the
// shape the costs choose keeps the candidates few and finds the account a typo came from.
TEST_P(piece_index_shared_text, stays_selective_and_finds_the_account_a_typo_came_from) {
    std::mt19937 random(11);
    std::set<std::string> seen;
    std::vector<std::string> database;
    while (database.size() < 2000) {
        std::string account = GetParam().make(random);
        if (seen.insert(account).second) database.push_back(account);
    }
    const indexed_list accounts(database);
    const length_groups groups(accounts.texts.lengths, accounts.positions);

    std::vector<std::string> queries;
    std::vector<std::uint32_t> sources;
    for (int i = 0; i < 300; ++i) {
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
        queries.push_back(utf8::encode(query));
        sources.push_back(source);
    }
    const indexed_list query_list(queries);
    const length_groups query_groups(query_list.texts.lengths, query_list.positions);
    const unsigned edits = GetParam().edits;
    const std::vector<length_method> methods =
        plan_pass(query_list.texts, query_groups, accounts.texts, groups, edits, match_options{});
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::unique_ptr<piece_index>> indexes;
    prefix_hashes hashes;
    std::size_t total = 0;
    for (std::size_t i = 0; i < queries.size(); ++i) {
        const std::u32string query = utf8::decode(queries[i]);
        const auto length = static_cast<std::uint32_t>(query.size());
        const auto at =
            std::find(query_groups.lengths().begin(), query_groups.lengths().end(), length) -
            query_groups.lengths().begin();
        const length_method& method = methods[static_cast<std::size_t>(at)];
        ASSERT_TRUE(method.has_value());
        const piece_shape shape = *method;
        auto& index = indexes[{shape.pieces, shape.kept}];
        if (!index) {
            index = std::make_unique<piece_index>(accounts.texts, accounts.positions, 100, shape,
                                                  edits, 64, 2);
        }
        hashes.assign(query);
        std::vector<std::uint32_t> found;
        index->find_candidates(query, hashes, edits, found);
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        EXPECT_NE(std::find(found.begin(), found.end(), sources[i]), found.end()) << i;
        EXPECT_LE(found.size(), GetParam().most_each) << i << ", " << shape.pieces << " pieces";
        total += found.size();
    }
    EXPECT_LE(total, GetParam().most_on_average * queries.size());
}

INSTANTIATE_TEST_SUITE_P(table, piece_index_shared_text, ::testing::ValuesIn(shared_shapes()));

// An account's pieces are hashed whole, four code points at a time, and a query's from its
// prefix hashes: for every length and either kind of text, the same hash.
TEST(polynomial_hash, a_whole_text_hashes_as_its_prefix) {
    std::mt19937 random(5);
    prefix_hashes hashes;
    for (std::size_t length = 0; length <= 13; ++length) {
        const std::string text = random_text(random, length);
        const std::u32string points(text.begin(), text.end());
        hashes.assign(points);
        EXPECT_EQ(hash_of(std::string_view(text)), hashes.prefix(length)) << text;
        EXPECT_EQ(hash_of(std::u32string_view(points)), hashes.prefix(length)) << text;
    }
}

}  // namespace
}  // namespace quillmere
