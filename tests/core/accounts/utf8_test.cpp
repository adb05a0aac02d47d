#include "core/accounts/utf8.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/accounts/load_error.hpp"
#include "core/accounts/utf8_check.hpp"

namespace quillmere {
namespace {

TEST(utf8, first_invalid_finds_ill_formed_sequences) {
    EXPECT_EQ(utf8::first_invalid("plain ASCII that is longer than eight bytes"), std::nullopt);
    EXPECT_EQ(utf8::first_invalid("中文𝟏"), std::nullopt);
    EXPECT_EQ(utf8::first_invalid("ab\xC0\xAF"), 2u);            // overlong
    EXPECT_EQ(utf8::first_invalid("abcdefgh\xED\xA0\x80"), 8u);  // surrogate
    EXPECT_EQ(utf8::first_invalid("\xF4\x90\x80\x80"), 0u);      // past U+10FFFF
    EXPECT_EQ(utf8::first_invalid("ok\xE4\xB8"), 2u);            // cut short
    EXPECT_EQ(utf8::first_invalid("\x80"), 0u);                  // lone continuation
}

TEST(utf8, decode_and_encode_round_trip) {
    const std::string text = "A中𝟏";
    EXPECT_EQ(utf8::decode(text), U"A中𝟏");
    EXPECT_EQ(utf8::encode(utf8::decode(text)), text);
    EXPECT_EQ(utf8::length(text), 3u);
    EXPECT_EQ(utf8::decode("a\xFF"), U"a\uFFFD");
}

struct not_utf8 {
    const char* what;
    std::string bytes;
    std::vector<const char*> says;
    const char* never_says = "GBK";
};

void PrintTo(const not_utf8& c, std::ostream* os) { *os << c.what; }

class require_utf8_names : public ::testing::TestWithParam<not_utf8> {};

TEST_P(require_utf8_names, the_likely_encoding_and_how_to_save_as_utf8) {
    const auto& c = GetParam();
    try {
        require_utf8(c.bytes, "名单.csv");
        FAIL() << "accepted";
    } catch (const load_error& e) {
        const std::string message = e.what();
        EXPECT_THAT(message, ::testing::StartsWith("文件“名单.csv”"));
        for (const char* part : c.says) EXPECT_THAT(message, ::testing::HasSubstr(part));
        EXPECT_THAT(message, ::testing::Not(::testing::HasSubstr(c.never_says)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    encodings, require_utf8_names,
    ::testing::Values(not_utf8{"GBK",
                               "\xD0\xD5\xC3\xFB\n\xD5\xC5\xC8\xFD,\xD5\xCB\xBA\xC5\n",
                               {"第 1 行第 1 个字节", "GBK/GB18030"},
                               "Windows-1252"},
                      // accented letters glued to the ASCII letter after them read as rare GB18030
                      // characters, and two in a row as a common one
                      not_utf8{"Latin-1 city names",
                               "city\nS\xE3o Paulo\nMontr\xE9\x61l\nConcei\xE7\xE3o\n",
                               {"第 2 行第 2 个字节", "Windows-1252", "CSV UTF-8"}},
                      not_utf8{"Latin-1 ending in an accent", "Bogot\xE1\n", {"Windows-1252"}},
                      not_utf8{"UTF-16 with its mark",
                               std::string("\xFF\xFE"
                                           "1\0\n\0",
                                           6),
                               {"UTF-16", "另存为 UTF-8"}},
                      not_utf8{"UTF-16 big-endian",
                               std::string("\xFE\xFF\0"
                                           "1",
                                           4),
                               {"UTF-16"}},
                      not_utf8{"UTF-16 without its mark",
                               std::string("1\0"
                                           "2\0\n\0",
                                           6),
                               {"第 1 行第 2 个字节是空字符", "UTF-16"}},
                      not_utf8{"a NUL in UTF-8 text",
                               std::string("13800138000\n\0\n", 14),
                               {"第 2 行第 1 个字节是空字符"}}));

}  // namespace
}  // namespace quillmere
