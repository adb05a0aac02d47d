#include "core/reconcile/match/bounded_distance.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/accounts/utf8.hpp"
#include "core/reconcile/reference/levenshtein.hpp"

namespace quillmere {
namespace {

// Every text of up to `longest` code points over a three-letter alphabet with a character
// outside the BMP, so repeats, swaps and surrogate-free code points all occur.
std::vector<std::u32string> all_texts(std::size_t longest) {
    const std::u32string alphabet = U"ab𝟏";
    std::vector<std::u32string> texts{U""};
    for (std::size_t begin = 0; texts[begin].size() < longest; ++begin) {
        for (char32_t c : alphabet) texts.push_back(texts[begin] + c);
    }
    return texts;
}

TEST(bounded_distance, agrees_with_the_full_table_up_to_the_bound) {
    const std::vector<std::u32string> texts = all_texts(5);
    for (const std::u32string& a : texts) {
        const std::string a_text = utf8::encode(a);
        for (const std::u32string& b : texts) {
            if (a.size() + 2 < b.size() || b.size() + 2 < a.size()) continue;
            const std::size_t full = levenshtein_distance(a_text, utf8::encode(b));
            for (std::size_t bound = 0; bound <= 2; ++bound) {
                ASSERT_EQ(bounded_distance(a, b, bound), std::min(full, bound + 1))
                    << utf8::encode(a) << " / " << utf8::encode(b) << " bound " << bound;
            }
        }
    }
}

TEST(bounded_distance, long_texts_and_length_differences_beyond_the_bound) {
    const std::u32string account(3000, U'7');
    std::u32string two_wrong = account;
    two_wrong[10] = U'1';
    two_wrong[2900] = U'2';
    EXPECT_EQ(bounded_distance(account, two_wrong, 2), 2u);
    EXPECT_EQ(bounded_distance(account, two_wrong, 1), 2u);
    EXPECT_EQ(bounded_distance(account, account.substr(3), 2), 3u);
    EXPECT_EQ(bounded_distance(U"", U"ab", 2), 2u);
}

}  // namespace
}  // namespace quillmere
