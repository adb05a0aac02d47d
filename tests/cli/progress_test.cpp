// --progress: the stages and how far each is, on stderr before the command's own lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

#include "tests/support/run_program.hpp"

#ifndef _WIN32
extern char** environ;
#endif

namespace quillmere {
namespace {

using testing::run_program;
using testing::temp_dir;

// Accounts enough for several pieces of the readers and of the check.
std::string many_accounts(const std::string& header = {}) {
    std::string text = header;
    for (int i = 0; text.size() < 3 * (std::size_t{1} << 20); ++i) {
        text += "1" + std::to_string(3800000000 + 7919 * i) + "\n";
    }
    return text;
}

struct progress_line {
    std::string stage;
    int percent;
};

// The progress lines at the start of `err` and the rest; nothing when a line there is neither.
std::vector<progress_line> progress_lines_of(const std::string& err, std::string& rest) {
    static const std::regex line("(读取文件|清洗去重|核对) (\\d+)%\n");
    std::vector<progress_line> lines;
    auto at = err.cbegin();
    std::smatch match;
    while (std::regex_search(at, err.cend(), match, line, std::regex_constants::match_continuous)) {
        lines.push_back({match[1], std::stoi(match[2])});
        at = match[0].second;
    }
    rest.assign(at, err.cend());
    return lines;
}

// With --progress a command prints the same, and ends as it did; on stderr, the stages come
// first, each a line a tenth in order up to its whole, and then the lines it printed without.
TEST(cli_progress, shows_each_stage_before_the_commands_own_lines_and_changes_nothing_else) {
    temp_dir dir;
    const std::string database = utf8_text(dir.write("数据库.txt", many_accounts()));
    const std::string client = utf8_text(dir.write("客户.csv", many_accounts("账号\n")));
    const std::string workbook = QUILLMERE_ACCOUNT_FIXTURES "/xlsx/fixtures/long_sheet.xlsx";
    const std::string missing = utf8_text(dir.path() / "无.txt");
    const std::string not_utf8 = utf8_text(dir.write("gbk.txt", many_accounts() + "\xD5\xCB\n"));
    const std::vector<std::string> every_stage{"读取文件", "清洗去重", "核对"};
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> stages;
        bool partway;  // long enough for a line before the end of a stage
    } cases[] = {
        {{"clean", database}, {"读取文件"}, false},
        {{"clean", client, "--column", "1"}, {"读取文件", "清洗去重"}, true},
        {{"clean", workbook}, {"读取文件"}, false},
        {{"check", database, client}, every_stage, true},
        {{"check", database, client, "--text", "final"}, every_stage, true},
        {{"check", workbook, client}, every_stage, true},
        // Failures: the message comes after whatever progress was shown, and nothing after it.
        {{"check", missing, client}, {}, false},
        {{"check", database, missing}, {}, false},
        {{"clean", database, "--sheet", "2"}, {}, false},
        {{"clean", not_utf8}, {}, false},
    };
    for (const auto& c : cases) {
        const std::string command = ::testing::PrintToString(c.args);
        const auto plain = run_program(QUILLMERE_CLI, c.args);
        std::vector<std::string> args = c.args;
        args.push_back("--progress");
        const auto shown = run_program(QUILLMERE_CLI, args);
        EXPECT_EQ(shown.exit_code, plain.exit_code) << command;
        EXPECT_EQ(shown.out, plain.out) << command;
        std::string rest;
        const std::vector<progress_line> lines = progress_lines_of(shown.err, rest);
        EXPECT_EQ(rest, plain.err) << command;
        std::vector<std::string> stages;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const progress_line& line = lines[i];
            EXPECT_EQ(line.percent % 10, 0) << command;
            if (stages.empty() || stages.back() != line.stage) {
                stages.push_back(line.stage);
            } else {
                EXPECT_GT(line.percent, lines[i - 1].percent) << command;
            }
            const bool last_of_stage = i + 1 == lines.size() || lines[i + 1].stage != line.stage;
            if (plain.exit_code == 0 && last_of_stage) {
                EXPECT_EQ(line.percent, 100) << command;
            }
        }
        if (plain.exit_code == 0) {
            EXPECT_EQ(stages, c.stages) << command;
        }
        if (c.partway) {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const progress_line& line) {
                return line.percent < 100;
            })) << command;
        }
    }
}

#ifndef _WIN32
// What a program prints on stderr when that is a terminal: its stdout goes to a file.
std::string stderr_on_a_terminal(const std::vector<std::string>& arguments, int& exit_code) {
    int terminal = -1, program_side = -1;
    if (openpty(&terminal, &program_side, nullptr, nullptr, nullptr) != 0) return {};
    termios raw{};
    tcgetattr(program_side, &raw);
    cfmakeraw(&raw);  // the bytes as written: no line feed made a carriage return and a feed
    tcsetattr(program_side, TCSANOW, &raw);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, program_side, 2);
    posix_spawn_file_actions_addclose(&actions, terminal);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(program_side);
    std::string shown;
    char buffer[4096];
    // The terminal's reading ends once the program, its last holder, has closed it.
    for (ssize_t got; error == 0 && (got = read(terminal, buffer, sizeof buffer)) > 0;) {
        shown.append(buffer, static_cast<std::size_t>(got));
    }
    close(terminal);
    int status = 0;
    if (error == 0) waitpid(pid, &status, 0);
    exit_code = error == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return shown;
}

// On a terminal each stage is one line painted over as it grows, ended at its whole; a failure
// starts a line of its own.
TEST(cli_progress, on_a_terminal_a_stage_is_one_line_painted_over) {
    temp_dir dir;
    // A CSV table is read, then its records cleaned: a stage each.
    const std::string database = utf8_text(dir.write("数据库.csv", many_accounts("账号\n")));
    int exit_code = -1;
    const std::string shown =
        stderr_on_a_terminal({QUILLMERE_CLI, "check", database, database, "--progress"}, exit_code);
    EXPECT_EQ(exit_code, 0);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = shown.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(shown.substr(start, end - start));
    }
    ASSERT_GE(lines.size(), 4u) << shown;
    const std::regex painted("(\r(读取文件|清洗去重|核对) \\d+%)+");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], painted)) << lines[i];
        EXPECT_THAT(lines[i], ::testing::EndsWith(" 100%")) << lines[i];
    }
    EXPECT_THAT(lines[0], ::testing::StartsWith("\r读取文件"));
    EXPECT_THAT(lines[1], ::testing::StartsWith("\r清洗去重"));
    EXPECT_THAT(lines[2], ::testing::StartsWith("\r核对"));
    EXPECT_THAT(lines.back(), ::testing::StartsWith("数据库唯一号码："));

    // A text that turns out not to be UTF-8 near its end fails half-way through the reading.
    const std::string not_utf8 = utf8_text(dir.write("gbk.txt", many_accounts() + "\xD5\xCB\n"));
    const std::string failed =
        stderr_on_a_terminal({QUILLMERE_CLI, "clean", not_utf8, "--progress"}, exit_code);
    EXPECT_EQ(exit_code, 1);
    const std::size_t at = failed.find("导入失败：");
    ASSERT_NE(at, std::string::npos) << failed;
    EXPECT_THAT(failed.substr(0, at), ::testing::StartsWith("\r读取文件 "));
    EXPECT_EQ(failed[at - 1], '\n') << failed;
    EXPECT_EQ(failed.find('\r', at), std::string::npos) << "nothing painted after the message";
}
#endif

}  // namespace
}  // namespace quillmere
