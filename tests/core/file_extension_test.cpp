#include "core/file_extension.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/utf8_path.hpp"

namespace quillmere {
namespace {

TEST(extension_of, runs_from_the_last_full_stop_that_does_not_open_the_name) {
    const struct {
        const char* path;
        const char* extension;
    } cases[]{
        {"名单.TXT", ".txt"},
        {"结果.Xlsx", ".xlsx"},
        {"名单.csv.bak", ".bak"},
        {"..名单.csv", ".csv"},
        {"名单..csv", ".csv"},
        {"folder.csv/名单", ""},
        {".txt", ""},
        {"..csv", ""},
        {"...", ""},
        {"名单", ""},
        {"", ""},
        {"名单.", "."},
        // Only ASCII letters have a case: full-width ones, and the bytes of UTF-8, stay.
        {"名单.ＣＳＶ", ".ＣＳＶ"},
        {"名单.TÄT", ".tÄt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extension_of(path_from_utf8(c.path)), c.extension) << c.path;
}

}  // namespace
}  // namespace quillmere
