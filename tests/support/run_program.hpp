#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace quillmere::testing {

struct program_result {
    int exit_code = -1;
    std::string out;
    std::string err;
};

inline std::string read_whole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `program` with `args` through the shell, capturing stdout, stderr and the exit code.
inline program_result run_program(const std::string& program,
                                  std::initializer_list<std::string> args) {
    const temp_dir dir;
    const auto quote = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    std::string command = quote(program);
    for (const auto& arg : args) command += " " + quote(arg);
    command +=
        " >" + quote((dir.path() / "out").string()) + " 2>" + quote((dir.path() / "err").string());
    const int status = std::system(command.c_str());
    program_result result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_whole(dir.path() / "out");
    result.err = read_whole(dir.path() / "err");
    return result;
}

}  // namespace quillmere::testing
