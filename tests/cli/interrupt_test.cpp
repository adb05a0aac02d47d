// An interrupted check --output leaves no temporary file behind and the old result as it was.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.hpp"

extern char** environ;

namespace quillmere {
namespace {

using testing::read_whole;
using testing::temp_dir;

// The program started with its output thrown away; its process id.
pid_t start(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// The program's temporary file in `folder`, once it is there and holds at least `bytes`.
std::optional<std::filesystem::path> wait_for_temporary(const std::filesystem::path& folder,
                                                        std::uintmax_t bytes, pid_t pid) {
    for (;;) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::error_code ec;
            if (entry.path().extension() == ".tmp" && entry.file_size(ec) >= bytes && !ec) {
                return entry.path();
            }
        }
        if (waitpid(pid, nullptr, WNOHANG) != 0) return std::nullopt;  // it ended first
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(cli_interrupt, removes_the_temporary_file_and_ends_by_the_same_signal) {
    temp_dir dir;
    std::string accounts;
    for (int i = 0; i < 200000; ++i) accounts += "1" + std::to_string(3800000000 + i * 7) + "\n";
    const std::string list = dir.write("名单.txt", accounts).string();
    const struct {
        int signal_number;
        const char* result;
        std::uintmax_t written;  // bytes the temporary file holds when the signal comes
    } cases[]{
        {SIGTERM, "结果.csv", 0},       // while the lists are read and checked
        {SIGINT, "结果.csv", 1 << 20},  // half-way through writing
        {SIGHUP, "结果.xlsx", 0},       // while the workbook is made
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result + std::string(" ") + std::to_string(c.signal_number));
        const std::filesystem::path result = dir.write(c.result, "old");
        const auto before = names_in(dir.path());
        const pid_t pid = start({QUILLMERE_CLI, "check", list, list, "--output", result.string()});
        ASSERT_GT(pid, 0);
        const auto temporary = wait_for_temporary(dir.path(), c.written, pid);
        ASSERT_TRUE(temporary.has_value()) << "the program ended before it could be interrupted";
        kill(pid, c.signal_number);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal_number);
        EXPECT_EQ(read_whole(result), "old");
        EXPECT_EQ(names_in(dir.path()), before);
    }
}

}  // namespace
}  // namespace quillmere

#endif
