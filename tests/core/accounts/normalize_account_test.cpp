#include "core/accounts/normalize_account.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace quillmere {
namespace {

struct cleaning_case {
    const char* what;
    std::string raw;
    std::string expected;
};

void PrintTo(const cleaning_case& c, std::ostream* os) { *os << c.what; }

class normalize_account_cases : public ::testing::TestWithParam<cleaning_case> {};

TEST_P(normalize_account_cases, cleans) {
    EXPECT_EQ(normalize_account(GetParam().raw), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    table, normalize_account_cases,
    ::testing::Values(
        cleaning_case{"full-width digits inside ideographic spaces", "\u3000４５６\u3000", "456"},
        cleaning_case{"apostrophes around digits", "'13800138000'", "13800138000"},
        cleaning_case{"trailing full-width comma", "123，", "123"},
        cleaning_case{"double angle brackets", "《AB12》", "AB12"},
        cleaning_case{"hyphens are kept", "-AB12-", "-AB12-"},
        cleaning_case{"underscores are kept", "_AB_", "_AB_"},
        cleaning_case{"inner single spaces", "1 2 3", "123"},
        cleaning_case{"zero decimal part", "123.000", "123"},
        cleaning_case{"leading zeros stay", "0012.0", "0012"},
        cleaning_case{"non-zero decimals stay", "123.50", "123.50"},
        cleaning_case{"full stop and one zero", ".0", "0"},
        cleaning_case{"parentheses then zero decimals", "(1.0)", "1"},
        cleaning_case{"two decimal points stay", "12.0.0", "12.0.0"},
        cleaning_case{"letters with zero decimals stay", "AB.00", "AB.00"},
        cleaning_case{"other decimal digits", "١٢٣.00", "١٢٣"},
        cleaning_case{"byte-order mark and CRLF", "\uFEFF13800138000\r\n", "13800138000"},
        cleaning_case{"curly quotation marks stay", "\u201C123\u201D", "\u201C123\u201D"},
        cleaning_case{"quotes then apostrophes, one pass", "\"'x'\"", "'x'"},
        cleaning_case{"two ideographic full stops", "。。", ""},
        cleaning_case{"only whitespace", " \t\u3000\u00A0 ", ""},
        cleaning_case{"no-break space inside", "12\u00A034", "1234"},
        cleaning_case{"zero-width space and tab inside", "12\u200B3\t4", "1234"},
        cleaning_case{"apostrophe shields spaces until step 7", "' 123 '", "123"},
        cleaning_case{"full-width letters keep their case", "ＡＢｃ", "ABc"},
        cleaning_case{"circled digits", "①②", "12"},
        cleaning_case{"digits outside the BMP", "𝟏𝟐𝟑", "123"},
        cleaning_case{"Chinese text passes", "张三", "张三"},
        cleaning_case{"full-width punctuation mix", "；：13800138000。，", "13800138000"},
        cleaning_case{"ill-formed byte",
                      "\xFF"
                      "12",
                      "\uFFFD12"}));

TEST(normalize_account, absent_value_is_empty) { EXPECT_EQ(normalize_account(std::nullopt), ""); }

TEST(normalize_account, nested_quoting_needs_a_second_pass) {
    const std::string once = normalize_account("\"'x'\"");
    EXPECT_EQ(once, "'x'");
    EXPECT_EQ(normalize_account(once), "x");
}

// Long values are normalised in pieces of 64 KiB: what straddles a seam comes out as if whole.
TEST(normalize_account, long_values_across_the_pieces_of_normalisation) {
    const std::string es(65536, 'e');
    // a combining acute accent after the seam composes with the "e" before it
    EXPECT_EQ(normalize_account(es + "\u0301"), es.substr(1) + "\u00E9");
    // a four-byte character over the seam is not cut
    EXPECT_EQ(normalize_account(std::string(65534, 'a') + "\U0001D7CF"),
              std::string(65534, 'a') + "1");
    // an ill-formed byte at the seam is one U+FFFD, as anywhere else
    EXPECT_EQ(normalize_account(std::string(65536, 'a') + "\x80\x80z"),
              std::string(65536, 'a') + "\uFFFD\uFFFDz");
}

TEST(normalize_account_within, nothing_once_the_nfkc_form_passes_the_bound) {
    std::string fdfa;
    for (int i = 0; i < 10000; ++i) fdfa += "\uFDFA";  // 180,000 code points after NFKC
    EXPECT_EQ(normalize_account_within(fdfa, 179999), std::nullopt);
    const auto within = normalize_account_within(fdfa, 180000);
    ASSERT_TRUE(within.has_value());
    EXPECT_EQ(*within, normalize_account(fdfa));
    EXPECT_EQ(normalize_account_within(std::string(11, '1'), 10), std::nullopt);
    EXPECT_EQ(normalize_account_within(" 13800138000 ", 13), "13800138000");
}

}  // namespace
}  // namespace quillmere
