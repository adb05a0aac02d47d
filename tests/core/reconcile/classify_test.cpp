#include "core/reconcile/classify.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/accounts/utf8.hpp"
#include "core/reconcile/reference/levenshtein.hpp"
#include "core/reconcile/texts.hpp"
#include "tests/support/classify_account.hpp"

namespace quillmere {
namespace {

// A database list with its membership set, as the check reads them.
struct database {
    packed_accounts accounts;
    account_positions set;

    explicit database(const std::vector<std::string>& list) : accounts(list) {
        set.rebuild(accounts);
    }
    result_row classify(std::string_view account) const {
        return test::classify_account(account, accounts, set);
    }
    std::vector<result_row> check(const std::vector<std::string>& client,
                                  std::size_t threads = 0) const {
        check_details details;
        return check_accounts(accounts, set, packed_accounts(client), details, threads);
    }
};

TEST(guess_error_type, labels_in_their_order) {
    EXPECT_EQ(guess_error_type("AB12CD35", ""), texts::error_no_match);
    EXPECT_EQ(guess_error_type("AB12CD35", "AB12CD34"), texts::error_one_wrong);
    EXPECT_EQ(guess_error_type("13800183000", "13800138000"), texts::error_two_wrong);
    EXPECT_EQ(guess_error_type("ABC", "XYZ"), texts::error_close_format);
    EXPECT_EQ(guess_error_type("AB12CD3", "AB12CD34"), texts::error_one_missing);
    EXPECT_EQ(guess_error_type("AB12CD345", "AB12CD34"), texts::error_one_extra);
    EXPECT_EQ(guess_error_type("A", "ABC"), texts::error_length);
    EXPECT_EQ(guess_error_type("张三", "张三丰"), texts::error_one_missing);
    // Lengths that differ by one decide alone, whatever the distance.
    EXPECT_EQ(guess_error_type("XYZ", "ABCD"), texts::error_one_missing);
}

TEST(guess_error_type, equal_lengths_are_labelled_by_the_full_table_distance) {
    // Every pair of equal-length texts over two letters and a code point outside the BMP.
    std::vector<std::u32string> all{U""};
    for (std::size_t begin = 0; all[begin].size() < 4; ++begin) {
        for (char32_t c : std::u32string_view(U"ab𝟏")) all.push_back(all[begin] + c);
    }
    const auto label_of = [](std::size_t distance) {
        return distance == 1   ? texts::error_one_wrong
               : distance == 2 ? texts::error_two_wrong
                               : texts::error_close_format;
    };
    for (const std::u32string& a : all) {
        for (const std::u32string& b : all) {
            if (a.size() != b.size() || b.empty()) continue;
            const std::string a_text = utf8::encode(a), b_text = utf8::encode(b);
            ASSERT_EQ(guess_error_type(a_text, b_text),
                      label_of(levenshtein_distance(a_text, b_text)))
                << a_text << " / " << b_text;
        }
    }
    // Long accounts: edits far apart, and three of them.
    std::string account(5000, '7'), changed = account;
    changed[3] = '1';
    EXPECT_EQ(guess_error_type(changed, account), texts::error_one_wrong);
    changed[4990] = '2';
    EXPECT_EQ(guess_error_type(changed, account), texts::error_two_wrong);
    changed[2500] = '3';
    EXPECT_EQ(guess_error_type(changed, account), texts::error_close_format);
}

TEST(classify_account, the_three_kinds_of_row) {
    const database db({"AB12CD34"});

    const result_row correct = db.classify("AB12CD34");
    EXPECT_EQ(correct.db_account, "AB12CD34");
    EXPECT_EQ(correct.status, row_status::correct);
    EXPECT_EQ(correct.error_type, "");
    EXPECT_EQ(fields_of(correct)[4], look_of(row_status::correct).note);
    EXPECT_EQ(correct.final_account, "AB12CD34");

    const result_row suspect = db.classify("AB12CD35");
    EXPECT_EQ(suspect.db_account, "AB12CD34");
    EXPECT_EQ(suspect.client_account, "AB12CD35");
    EXPECT_EQ(suspect.status, row_status::suspect);
    EXPECT_EQ(suspect.error_type, texts::error_one_wrong);
    EXPECT_EQ(fields_of(suspect)[4], look_of(row_status::suspect).note);
    EXPECT_EQ(suspect.final_account, "AB12CD34");
    EXPECT_EQ(db.classify("AB12CD3").error_type, texts::error_one_missing);
    EXPECT_EQ(db.classify("AB12CD345").error_type, texts::error_one_extra);

    const result_row missing = db.classify("ZZ99");
    EXPECT_EQ(missing.db_account, "");
    EXPECT_EQ(missing.client_account, "ZZ99");
    EXPECT_EQ(missing.status, row_status::missing);
    EXPECT_EQ(missing.error_type, texts::error_no_match);
    EXPECT_EQ(fields_of(missing)[4], look_of(row_status::missing).note);
    EXPECT_EQ(missing.final_account, "");
}

TEST(classify_account, cleans_the_account_once_more) {
    const result_row row = database({"x"}).classify("'x'");
    EXPECT_EQ(row.client_account, "x");
    EXPECT_EQ(row.status, row_status::correct);
}

TEST(classify_account, an_account_that_cleans_to_nothing_is_missing_not_matched) {
    // "'" survives the first cleaning of "\"'\"" but not the second. Matching the empty text
    // would propose any one-character database account at distance 1.
    const database db({"A", "B"});
    const result_row row = db.classify("'");
    EXPECT_EQ(row.status, row_status::missing);
    EXPECT_EQ(row.final_account, "");
    const std::vector<result_row> rows = db.check({"'"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, row_status::missing);
    EXPECT_EQ(rows[0].client_account, "");
}

TEST(check_accounts, rows_in_client_order_with_positions_as_ids) {
    const std::vector<std::string> client{"AB12CD36", "AB12CD34", "QQ", "AB12CD37"};
    const std::vector<result_row> rows = database({"AB12CD34", "AB12CD35"}).check(client);
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].id, i);
        EXPECT_EQ(rows[i].client_account, client[i]);
    }
    EXPECT_EQ(rows[0].status, row_status::suspect);
    EXPECT_EQ(rows[0].db_account, "AB12CD34");
    EXPECT_EQ(rows[1].status, row_status::correct);
    EXPECT_EQ(rows[2].status, row_status::missing);
    // Two client accounts may propose the same database account.
    EXPECT_EQ(rows[3].db_account, "AB12CD34");
}

TEST(check_accounts, agrees_with_classify_account_on_a_large_list) {
    std::vector<std::string> accounts, client;
    for (int i = 0; i < 300; ++i) accounts.push_back("1380013" + std::to_string(1000 + i * 7));
    for (int i = 0; i < 9000; ++i) client.push_back("1380013" + std::to_string(1000 + i));
    const database db(accounts);
    const std::vector<result_row> rows = db.check(client);
    ASSERT_EQ(rows.size(), client.size());
    for (std::size_t i = 0; i < client.size(); i += 97) {
        const result_row expected = db.classify(client[i]);
        EXPECT_EQ(rows[i].db_account, expected.db_account) << i;
        EXPECT_EQ(rows[i].status, expected.status) << i;
        EXPECT_EQ(rows[i].error_type, expected.error_type) << i;
    }
}

TEST(check_accounts, the_thread_count_never_changes_the_rows) {
    // Large enough that cleaning and matching are both split and the matcher takes its index.
    std::mt19937 random(3);
    const auto digits = [&](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('0' + random() % 10));
        return text;
    };
    std::vector<std::string> accounts, client;
    for (int i = 0; i < 3000; ++i) accounts.push_back("1380" + digits(5));
    for (int i = 0; i < 20000; ++i) {
        std::string account =
            random() % 2 ? accounts[random() % accounts.size()] : "1380" + digits(5);
        if (random() % 2) account[4 + random() % 5] = static_cast<char>('0' + random() % 10);
        client.push_back(account);
    }
    std::sort(accounts.begin(), accounts.end());
    accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
    std::sort(client.begin(), client.end());
    client.erase(std::unique(client.begin(), client.end()), client.end());
    std::shuffle(client.begin(), client.end(), random);

    const database db(accounts);
    const std::vector<result_row> one = db.check(client, 1);
    const std::vector<result_row> several = db.check(client, 3);
    ASSERT_EQ(one.size(), several.size());
    const auto fields = [](const result_row& r) {
        return std::tie(r.db_account, r.client_account, r.status, r.error_type, r.final_account,
                        r.id);
    };
    std::size_t suspects = 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
        ASSERT_EQ(fields(one[i]), fields(several[i])) << i;
        suspects += one[i].status == row_status::suspect;
    }
    EXPECT_GT(suspects, one.size() / 10);
}

TEST(check_accounts, allows_empty_lists) {
    const std::vector<result_row> rows = database({}).check({"A1", "A2"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].status, row_status::missing);
    EXPECT_TRUE(database({"A1"}).check({}).empty());
}

}  // namespace
}  // namespace quillmere
