#include "core/message_text.hpp"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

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

}  // namespace
}  // namespace quillmere
