#include "core/accounts/utf8.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quillmere
