#include "core/reconcile/difference_marks.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/accounts/utf8.hpp"
#include "core/reconcile/reference/levenshtein.hpp"

namespace quillmere {
namespace {

using ::testing::ElementsAreArray;
using positions = std::vector<std::size_t>;

// The length of the edit script the marks describe: the unmarked characters of both texts
// pair up in order, and between two neighbouring pairs the marked characters of the two
// texts cost as many edits as the longer side holds.
std::size_t script_length(const std::u32string& a, const std::u32string& b,
                          const difference_marks& marks) {
    auto unmarked = [](const std::u32string& text, const positions& marked) {
        std::vector<std::size_t> kept;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!std::binary_search(marked.begin(), marked.end(), i)) kept.push_back(i);
        }
        return kept;
    };
    const positions a_kept = unmarked(a, marks.a.characters);
    const positions b_kept = unmarked(b, marks.b.characters);
    if (a_kept.size() != b_kept.size()) return SIZE_MAX;
    std::size_t edits = 0;
    std::size_t a_from = 0;
    std::size_t b_from = 0;
    for (std::size_t k = 0; k <= a_kept.size(); ++k) {
        const std::size_t a_to = k < a_kept.size() ? a_kept[k] : a.size();
        const std::size_t b_to = k < b_kept.size() ? b_kept[k] : b.size();
        if (k < a_kept.size() && a[a_to] != b[b_to]) return SIZE_MAX;
        edits += std::max(a_to - a_from, b_to - b_from);
        a_from = a_to + 1;
        b_from = b_to + 1;
    }
    return edits;
}

TEST(mark_differences, every_pair_of_short_texts_gets_an_optimal_script) {
    const std::u32string alphabet = U"ab𝟏";
    std::vector<std::u32string> texts{U""};
    for (std::size_t begin = 0; texts[begin].size() < 4; ++begin) {
        for (char32_t c : alphabet) texts.push_back(texts[begin] + c);
    }
    for (const std::u32string& a : texts) {
        for (const std::u32string& b : texts) {
            const std::string a_text = utf8::encode(a);
            const std::string b_text = utf8::encode(b);
            const difference_marks marks = mark_differences(a_text, b_text);
            ASSERT_EQ(script_length(a, b, marks), levenshtein_distance(a_text, b_text))
                << a_text << " / " << b_text;
        }
    }
}

struct marked_case {
    const char* a;
    const char* b;
    positions a_characters;
    positions a_gaps;
    positions b_characters;
    positions b_gaps;
};

TEST(mark_differences, typical_typos) {
    const std::vector<marked_case> cases{
        {"6228480402564890019", "6228480402564890018", {18}, {}, {18}, {}},
        {"6222600260001074244", "6222600260001072444", {15, 16}, {}, {15, 16}, {}},
        // A digit missing at the end, and one too many there.
        {"601382190001234567", "6013821900012345671", {}, {18}, {18}, {}},
        {"62122612020098765430", "6212261202009876543", {19}, {}, {}, {19}},
        {"23", "123", {}, {0}, {0}, {}},
        {"AB12CD34", "AB12CD34", {}, {}, {}, {}},
        {"", "abc", {}, {0}, {0, 1, 2}, {}},
        // Positions count code points, not bytes.
        {"甲乙丙", "甲丁丙", {1}, {}, {1}, {}},
        {"kitten", "sitting", {0, 4}, {6}, {0, 4, 6}, {}},
    };
    for (const marked_case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const difference_marks marks = mark_differences(c.a, c.b);
        EXPECT_THAT(marks.a.characters, ElementsAreArray(c.a_characters));
        EXPECT_THAT(marks.a.gaps, ElementsAreArray(c.a_gaps));
        EXPECT_THAT(marks.b.characters, ElementsAreArray(c.b_characters));
        EXPECT_THAT(marks.b.gaps, ElementsAreArray(c.b_gaps));
    }
}

TEST(mark_differences, long_texts_with_edits_far_apart) {
    std::string account(100'000, '0');
    for (std::size_t i = 0; i < account.size(); ++i) account[i] = static_cast<char>('0' + i % 10);
    std::string client = account;
    client[3] = 'x';
    client.erase(99'990, 1);
    const difference_marks marks = mark_differences(client, account);
    EXPECT_THAT(marks.a.characters, ElementsAreArray(positions{3}));
    EXPECT_THAT(marks.a.gaps, ElementsAreArray(positions{99'990}));
    EXPECT_THAT(marks.b.characters, ElementsAreArray(positions{3, 99'990}));
    EXPECT_TRUE(marks.b.gaps.empty());
}

}  // namespace
}  // namespace quillmere
