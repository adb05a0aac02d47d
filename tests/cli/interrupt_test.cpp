// An interrupted check --output leaves no temporary file behind and the old result as it was.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"

extern char** environ;

namespace quillmere {
namespace {

using testing::read_whole;
using testing::temp_dir;

// The program that stops at a stage of its result file (tests/support/held_stage.cpp), started
// to stop at `stage`, with its output thrown away; its process id.
pid_t start_held_at(const std::string& stage, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::string hold = "QUILLMERE_HOLD_AT=" + stage;
    std::vector<char*> environment{hold.data()};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.push_back(*variable);
    }
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::uintmax_t temporary_bytes_in(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") return entry.file_size();
    }
    ADD_FAILURE() << "no temporary file";
    return 0;
}

TEST(cli_interrupt, removes_the_temporary_file_and_ends_by_the_same_signal) {
    temp_dir dir;
    // A result of several blocks, so that one written is half-way.
    std::string accounts;
    for (int i = 0; i < 50000; ++i) accounts += "1" + std::to_string(3800000000 + i * 7) + "\n";
    const std::string list = dir.write("名单.txt", accounts).string();
    const struct {
        int signal_number;
        const char* result;
        const char* stage;
    } cases[]{
        {SIGTERM, "结果.csv", "created"},   // before the lists are read and checked
        {SIGINT, "结果.csv", "written"},    // half-way through writing
        {SIGHUP, "结果.xlsx", "complete"},  // the workbook made, not yet in place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result + std::string(" ") + c.stage);
        const std::filesystem::path result = dir.write(c.result, "old");
        const auto before = names_in(dir.path());
        const pid_t pid = start_held_at(
            c.stage, {QUILLMERE_CLI_HELD, "check", list, list, "--output", result.string()});
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(status)) << "the program ended before it got there";
        const std::uintmax_t held_bytes = temporary_bytes_in(dir.path());
        EXPECT_EQ(held_bytes == 0, std::string(c.stage) == "created") << held_bytes;
        kill(pid, c.signal_number);
        kill(pid, SIGCONT);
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
