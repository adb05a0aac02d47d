#include "core/message_text.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

namespace quillmere {
namespace {

TEST(escape_control_characters, shows_every_control_as_an_escape) {
    struct example {
        std::string text;
        std::string shown;
    };
    const example examples[] = {
        {"账号", "账号"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\x1b[31m", "\\x1b[31m"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f", "\\x7f"},
        {"x\xc2\x85y", "x\\u0085y"},                         // NEL, a C1 control
        {"\xc2\xa0", "\xc2\xa0"},                            // no-break space is no control
        {"a\xe2\x80\xa8z\xe2\x80\xa9", "a\\u2028z\\u2029"},  // line and paragraph separators
        {"\xe2\x80\x94", "\xe2\x80\x94"},                    // an em dash shares the lead bytes
        {"C:\\lists\\a.txt", "C:\\lists\\a.txt"},
        {"\xff\xc2", "\xff\xc2"},  // invalid or cut-off UTF-8 passes through
    };
    for (const example& e : examples) EXPECT_EQ(escape_control_characters(e.text), e.shown);
}

TEST(escape_control_characters, a_forged_summary_line_stays_on_one_line) {
    const std::string shown = escape_control_characters("账号\n去重后：999 条");
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    EXPECT_EQ(shown, "账号\\n去重后：999 条");
}

std::string describe(auto thrower) {
    try {
        thrower();
    } catch (...) {
        return describe_current_exception();
    }
    return "nothing thrown";
}

TEST(describe_current_exception, names_running_out_of_memory_in_words) {
    EXPECT_EQ(describe([] { throw std::bad_alloc(); }), "内存不足");
    EXPECT_EQ(describe([] { throw std::runtime_error("文件已损坏"); }), "文件已损坏");
    EXPECT_EQ(describe([] { throw 42; }), "未知错误");
}

// What an operator reads as Chinese: Chinese characters (U+4E00 to U+9FFF, three bytes in
// UTF-8), and no word of English; the names of formats and libraries, in capitals, may stand.
bool reads_as_chinese(const std::string& text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    bool chinese = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lower = [&](std::size_t k) { return byte(k) >= 'a' && byte(k) <= 'z'; };
        if (i + 1 < text.size() && lower(i) && lower(i + 1)) return false;
        if (i + 2 < text.size() && (byte(i) & 0xF0) == 0xE0) {
            const unsigned point =
                (byte(i) & 0x0Fu) << 12 | (byte(i + 1) & 0x3Fu) << 6 | (byte(i + 2) & 0x3Fu);
            chinese = chinese || (point >= 0x4E00 && point <= 0x9FFF);
        }
    }
    return chinese;
}

TEST(describe_current_exception, never_passes_on_the_english_of_a_library) {
    const struct {
        std::string shown;
        void (*thrower)();
    } cases[]{
        {"内存不足", [] { throw std::length_error("vector::_M_default_append"); }},
        {"系统资源暂时不足，请稍后重试",
         [] {
             throw std::system_error(
                 std::make_error_code(std::errc::resource_unavailable_try_again));
         }},
        {"内存不足",
         [] { throw std::system_error(std::make_error_code(std::errc::not_enough_memory)); }},
        {"系统错误（错误码 " + std::to_string(EIO) + "）",
         [] { throw std::system_error(std::make_error_code(std::errc::io_error), "write"); }},
        {"系统错误（错误码 " + std::to_string(EILSEQ) + "）",
         [] {
             throw std::filesystem::filesystem_error(
                 "cannot convert", std::make_error_code(std::errc::illegal_byte_sequence));
         }},
        {"程序内部错误", [] { throw std::invalid_argument("piece shape does not fit"); }},
        {"程序内部错误", [] { throw std::out_of_range("vector::_M_range_check"); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(c.thrower), c.shown);
        EXPECT_TRUE(reads_as_chinese(c.shown)) << c.shown;
    }
}

TEST(engine_error, every_fault_reads_as_chinese_wherever_it_is_caught) {
    const engine_fault faults[]{
        engine_fault::database_too_long, engine_fault::client_too_long,
        engine_fault::list_too_long,     engine_fault::index_too_large,
        engine_fault::texts_too_long,    engine_fault::normalization_missing};
    std::set<std::string> texts;
    for (const engine_fault fault : faults) {
        const engine_error error(fault);
        const std::string text = error.what();
        EXPECT_TRUE(reads_as_chinese(text)) << text;
        EXPECT_EQ(describe([&] { throw error; }), text);
        texts.insert(text);
    }
    // Each says which bound it is.
    EXPECT_EQ(texts.size(), std::size(faults));
}

}  // namespace
}  // namespace quillmere
