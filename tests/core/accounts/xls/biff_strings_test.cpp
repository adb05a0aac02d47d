#include "core/accounts/xls/biff_strings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/accounts/xls/codepage_decoder.hpp"
#include "core/accounts/xls/rk_number.hpp"
#include "core/accounts/xls/xls_problem.hpp"

namespace quillmere::xls {
namespace {

using namespace std::string_view_literals;

std::vector<std::string> unicode_strings(const std::vector<std::string_view>& segments, int count) {
    continued_data data(segments);
    const string_encoding unicode;
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(data.string(2, unicode));
    return out;
}

TEST(continued_data, characters_run_on_with_their_width_restated) {
    // "AB账号": "A" 8-bit, "B" after a restated 8-bit flag, then 16-bit after a restated wide one.
    EXPECT_THAT(unicode_strings({"\x04\x00\x00"
                                 "A"sv,
                                 "\x00"
                                 "B"sv,
                                 "\x01\x26\x8d\xf7\x53"sv},
                                1),
                ::testing::ElementsAre("AB账号"));
}

TEST(continued_data, rich_text_runs_and_phonetic_data_are_skipped) {
    // "ab" with one formatting run and 3 bytes of phonetic data, split inside the run (which
    // restates nothing), then "c" with 8-bit characters beyond 0x7F read as Latin-1.
    EXPECT_THAT(unicode_strings({"\x02\x00\x0c\x01\x00\x03\x00\x00\x00"
                                 "ab\x01\x00"sv,
                                 "\x05\x00"
                                 "xyz\x02\x00\x00"
                                 "c\xfc"sv},
                                2),
                ::testing::ElementsAre("ab", "c\u00fc"));
}

TEST(continued_data, surrogate_pairs_survive_a_split_and_lone_ones_become_replacements) {
    EXPECT_THAT(unicode_strings({"\x02\x00\x01\x3d\xd8"sv, "\x01\x00\xde"sv}, 1),
                ::testing::ElementsAre("\U0001F600"));
    EXPECT_THAT(unicode_strings({"\x02\x00\x01\x00\xd8\x41\x00"sv}, 1),
                ::testing::ElementsAre("\uFFFD"
                                       "A"));
}

TEST(continued_data, cut_strings_are_errors) {
    for (const auto& segments : std::vector<std::vector<std::string_view>>{
             {"\x05\x00\x00"
              "abc"sv},
             {"\x02\x00\x01\x41"sv, "\x01\x00\x42\x00"sv},  // a 16-bit character split in two
             {"\x01\x00\x08\x01\x00"
              "a"sv}}) {  // a formatting run missing
        EXPECT_THROW(unicode_strings(segments, 1), xls_problem);
    }
}

TEST(codepage_decoder, byte_strings_by_code_page) {
    EXPECT_EQ(codepage_decoder(1252).decode("\x80"
                                            "5 M\xfcller"),
              "€5 Müller");
    EXPECT_EQ(codepage_decoder(936).decode("\xd5\xcb\xba\xc5"), "账号");
    EXPECT_EQ(codepage_decoder(10000).decode("\x8a"), "ä");
    EXPECT_EQ(codepage_decoder(1200).decode("\x26\x8d\xf7\x53"), "账号");
    EXPECT_EQ(codepage_decoder(1200).decode("A\0B\0"sv), "AB");
    EXPECT_THROW(codepage_decoder(12345), xls_problem);
}

TEST(rk_number, integer_and_float_forms) {
    struct rk_case {
        std::uint32_t rk;
        double value;
    };
    for (const auto& c : std::vector<rk_case>{{12345u << 2 | 2, 12345},
                                              {static_cast<std::uint32_t>(-7) << 2 | 2, -7},
                                              {1234u << 2 | 3, 12.34},
                                              {0x3FF80000, 1.5},
                                              {0x40938801, 12.5},
                                              {0, 0}}) {
        EXPECT_EQ(rk_number(c.rk), c.value) << std::hex << c.rk;
    }
}

}  // namespace
}  // namespace quillmere::xls
