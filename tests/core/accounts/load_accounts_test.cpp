#include "core/accounts/load_accounts.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "tests/support/temp_dir.hpp"

namespace quillmere {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::temp_dir;

std::string load_failure(const std::filesystem::path& path) {
    try {
        load_accounts(path);
    } catch (const load_error& e) {
        return e.what();
    }
    return "(loaded)";
}

constexpr const char* unsupported = "不支持的文件格式，只支持 TXT / CSV / XLSX / XLS";

TEST(load_accounts, extension_decides_the_reader) {
    temp_dir dir;
    EXPECT_EQ(load_accounts(dir.write("名单.TXT", "1\n2\n")).accounts.size(), 2u);
    EXPECT_EQ(load_failure(dir.write("名单.csv.bak", "h\n1\n")), unsupported);
    EXPECT_EQ(load_failure(dir.write(".txt", "1\n")), unsupported);
    EXPECT_EQ(load_failure(dir.write("noextension", "1\n")), unsupported);
    EXPECT_EQ(load_failure(dir.path() / "missing.doc"), unsupported);
    EXPECT_EQ(load_accounts(dir.write("..名单.txt", "1\n")).raw_count, 1u);
}

TEST(load_accounts, text_lines_are_records) {
    temp_dir dir;
    const auto list =
        load_accounts(dir.write("db.txt", "13800138000\n\n13800138000 \r\n１３９００１３９０００"));
    EXPECT_EQ(list.raw_count, 4u);
    EXPECT_THAT(list.accounts, ElementsAre("13800138000", "13900139000"));
    EXPECT_FALSE(list.column.has_value());
}

TEST(load_accounts, text_line_endings_and_byte_order_mark) {
    temp_dir dir;
    const auto list = load_accounts(dir.write("db.txt",
                                              "\xEF\xBB\xBF"
                                              "A\rB\r\n\nC\n"));
    EXPECT_EQ(list.raw_count, 4u);
    EXPECT_THAT(list.accounts, ElementsAre("A", "B", "C"));
    EXPECT_EQ(load_accounts(dir.write("empty.txt", "")).raw_count, 0u);
}

TEST(load_accounts, csv_header_row_is_never_an_account) {
    temp_dir dir;
    const auto list = load_accounts(dir.write("c.csv", "AB12CD34\nAB12CD36\nNULL\n"));
    EXPECT_EQ(list.raw_count, 2u);
    EXPECT_THAT(list.accounts, ElementsAre("AB12CD36", "NULL"));
}

TEST(load_accounts, file_problems_name_the_file) {
    temp_dir dir;
    EXPECT_THAT(load_failure(dir.path() / "不存在.txt"), HasSubstr("找不到文件“不存在.txt”"));
    std::filesystem::create_directory(dir.path() / "folder.csv");
    EXPECT_THAT(load_failure(dir.path() / "folder.csv"), HasSubstr("文件夹"));
    EXPECT_THAT(load_failure(dir.write("gbk.txt", "\xD5\xCB\xBA\xC5\n")), HasSubstr("GBK/GB18030"));
    if (::geteuid() != 0) {
        const auto locked = dir.write("locked.txt", "1\n");
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        EXPECT_THAT(load_failure(locked), HasSubstr("没有权限"));
    }
}

}  // namespace
}  // namespace quillmere
