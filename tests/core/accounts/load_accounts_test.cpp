#include "core/accounts/load_accounts.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "core/accounts/deduplicate.hpp"
#include "core/accounts/file_bytes.hpp"
#include "core/accounts/text_list.hpp"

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
    EXPECT_THAT(load_failure(dir.path() / u8"不存在.txt"), HasSubstr("找不到文件“不存在.txt”"));
    std::filesystem::create_directory(dir.path() / "folder.csv");
    EXPECT_THAT(load_failure(dir.path() / "folder.csv"), HasSubstr("文件夹"));
    std::filesystem::create_directory(dir.path() / u8"名单.txt");
    EXPECT_EQ(load_failure(dir.path() / u8"名单.txt" / ""), "“名单.txt”是一个文件夹，不是文件");
    EXPECT_THAT(load_failure(dir.write("gbk.txt", "\xD5\xCB\xBA\xC5\n")), HasSubstr("GBK/GB18030"));
}

TEST(load_accounts, a_file_without_read_permission_fails_naming_it) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no POSIX permission bits: a read-only file can still be read";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file whatever its permissions";
    temp_dir dir;
    const auto locked = dir.write("locked.txt", "1\n");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_THAT(load_failure(locked), HasSubstr("没有权限"));
#endif
}

TEST(load_accounts, what_is_no_regular_file_fails_at_once_naming_it) {
#ifdef _WIN32
    GTEST_SKIP() << "named pipes, sockets and devices have no place in a Windows folder";
#else
    temp_dir dir;
    const auto fifo = dir.path() / "pipe.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto socket_path = dir.path() / "s.txt";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_THAT(load_failure(fifo), HasSubstr("“pipe.csv”是一个命名管道"));
    EXPECT_THAT(load_failure("/dev/zero"), HasSubstr("“zero”是一个设备"));
    EXPECT_THAT(load_failure(socket_path), HasSubstr("“s.txt”是一个套接字"));
    ::close(fd);
#endif
}

TEST(load_accounts, a_file_past_the_limit_is_refused_on_its_size) {
    temp_dir dir;
    const auto huge = dir.write("huge.txt", "1\n");
    // A sparse file: refusing it must not read (or hold) its gigabyte.
    std::filesystem::resize_file(huge, max_list_file_bytes + 1);
    EXPECT_EQ(load_failure(huge), "文件“huge.txt”太大（超过 1 GB），无法导入");
}

TEST(read_exact_bytes, a_file_that_changes_size_while_read_fails) {
    for (const auto& [held, size] : {std::pair{"00003320", 11}, std::pair{"00003320490\n", 11}}) {
        std::istringstream in(held);
        try {
            read_exact_bytes(in, size, "db.txt");
            ADD_FAILURE() << held;
        } catch (const load_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("文件“db.txt”在读取过程中大小发生了变化"));
        }
    }
    std::istringstream whole("00003320490");
    EXPECT_EQ(read_exact_bytes(whole, 11, "db.txt"), "00003320490");
}

// The lines of a text as a reader must take them: LF, CRLF or a lone CR ends a line, and text
// after the last line end is a line too.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// A text file is read some pieces at a time, and the lines of each read are cleaned by several
// threads; a text in memory is read a piece at a time: lines, line ends and characters cut by
// the end of a read, and lines that come to another thread than an earlier copy, read as they do
// from the whole text.
TEST(load_accounts, a_text_file_reads_as_its_whole_text) {
    // Lines that end 6 bytes before the first read does.
    const std::size_t read_bytes = text_read_bytes();
    std::string filler;
    while (filler.size() + 16 <= read_bytes) {
        filler += std::string(9, "0123456789"[filler.size() % 10]) + "\n";
    }
    filler += std::string(read_bytes - 7 - filler.size(), '7') + "\n";
    ASSERT_EQ(filler.size() + 6, read_bytes);
    // A line of a million code points reaches well past the end of a read; one longer than a
    // read is longer than any account may be.
    std::string long_line;
    for (int i = 0; i < 1000000; ++i) long_line += "中";
    std::string too_long;
    while (too_long.size() <= read_bytes) too_long += "中";
    // Repeats near and far, line ends of every kind, blank lines, and lines that cleaning
    // changes.
    std::string many_lines;
    for (int i = 0; many_lines.size() < read_bytes + 2 * text_piece_bytes; ++i) {
        const char* ends[] = {"\r\n", "\n", "\r"};
        if (i % 11 == 0) many_lines += i % 2 ? " ,\n" : "\n";
        many_lines += (i % 7 == 0 ? " Ａ" : "A") + std::to_string(i % 50000) + ends[i % 3];
    }
    // Lines that clean to many times their size (U+FDFA makes 18 code points), more of them than
    // a thread keeps cleaned beside its piece.
    std::string expanding;
    for (int i = 0; expanding.size() < read_bytes; ++i) {
        expanding += std::to_string(i % 40);
        for (int k = 0; k < 100; ++k) expanding += "\uFDFA";
        expanding += "\n";
    }
    // Lines too long for a thread to clean beside the others, among short ones in every piece.
    std::string some_long;
    for (int i = 0; some_long.size() < read_bytes; ++i) {
        some_long += "B" + std::to_string(i % 30000);
        if (i % 97 == 0) some_long += std::string(5000, 'x') + (i % 2 ? "\uFDFA" : "");
        some_long += "\n";
    }
    const std::pair<const char*, std::string> cases[] = {
        {"CRLF cut between CR and LF", filler + "12345\r\n67890\n"},
        {"lone CR ending a piece", filler + "12345\r67890\r"},
        {"character cut", filler + "1234１２３\n１２"},
        {"long line across a read's end", filler + "1\n" + long_line + "\n2\n" + long_line},
        {"repeats across pieces", many_lines},
        {"lines that clean to many times their size", expanding},
        {"lines too long to clean on a thread", some_long},
    };
    temp_dir dir;
    for (const auto& [what, text] : cases) {
        const account_list whole = read_text_list(text, "list.txt");
        const std::vector<std::string> lines = lines_of(text);
        account_deduplicator expected_accounts;
        for (const std::string& line : lines) expected_accounts.add(std::string_view(line));
        const distinct_accounts expected = expected_accounts.take_accounts();
        EXPECT_EQ(whole.raw_count, lines.size()) << what;
        EXPECT_EQ(static_cast<const packed_accounts&>(whole.accounts), expected) << what;
        EXPECT_EQ(whole.accounts.origins.first_lines, expected.origins.first_lines) << what;
        const account_list read = load_accounts(dir.write("list.txt", text));
        EXPECT_EQ(read.raw_count, whole.raw_count) << what;
        EXPECT_EQ(static_cast<const packed_accounts&>(read.accounts), whole.accounts) << what;
        EXPECT_EQ(read.accounts.origins.first_lines, whole.accounts.origins.first_lines) << what;
        EXPECT_EQ(read.accounts.origins.occurrences, whole.accounts.origins.occurrences) << what;
    }
    // Past the first read, a byte that is not UTF-8 is told of as in a text read whole, and a
    // line longer than a read is numbered among the records as there.
    const std::pair<const char*, std::string> failures[] = {
        {"not UTF-8", filler + "1234\n\xC3\x28\n"},
        {"line longer than a read", "1\n" + too_long + "\n2\n"},
    };
    for (const auto& [what, text] : failures) {
        try {
            read_text_list(text, "list.txt");
            ADD_FAILURE() << what;
        } catch (const list_limit_error& e) {
            EXPECT_EQ(load_failure(dir.write("list.txt", text)),
                      std::string("文件“list.txt”") + e.what())
                << what;
        } catch (const load_error& e) {
            EXPECT_EQ(load_failure(dir.write("list.txt", text)), e.what()) << what;
        }
    }
}

TEST(load_accounts, a_record_that_cleans_past_the_bound_fails_naming_the_file) {
    temp_dir dir;
    // U+FDFA becomes 18 code points: a line of a few hundred kilobytes would clean to megabytes.
    std::string line;
    for (int i = 0; i < 60000; ++i) line += "\uFDFA";
    EXPECT_EQ(load_failure(dir.write("fdfa.txt", "1\n" + line + "\n")),
              "文件“fdfa.txt”第 2 条记录太长（超过 1048576 个字符），不像是账号，无法导入");
}

}  // namespace
}  // namespace quillmere
