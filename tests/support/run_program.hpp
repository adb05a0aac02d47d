#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/utf8_path.hpp"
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

#ifdef _WIN32

inline std::wstring wide(const std::string& utf8_text) {
    if (utf8_text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(),
                                         static_cast<int>(utf8_text.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(), static_cast<int>(utf8_text.size()),
                        text.data(), size);
    return text;
}

// One argument quoted so that the program's CommandLineToArgvW (and the C runtime) reads it
// back unchanged: backslashes are literal except before a quotation mark, where they double.
inline std::wstring quote_argument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

// A file the child writes its output to.
inline HANDLE inheritable_output(const std::filesystem::path& path) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A file the child reads its input from.
inline HANDLE inheritable_input(const std::filesystem::path& path) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs `program` with `args` (UTF-8), capturing stdout, stderr and the exit code; with `input`,
// its standard input reads those bytes.
inline program_result run_program(const std::string& program, const std::vector<std::string>& args,
                                  const std::optional<std::string>& input = std::nullopt) {
    const temp_dir dir;
    std::wstring command = quote_argument(wide(program));
    for (const auto& arg : args) command += L" " + quote_argument(wide(arg));
    const HANDLE out = inheritable_output(dir.path() / "out");
    const HANDLE err = inheritable_output(dir.path() / "err");
    const HANDLE in = input ? inheritable_input(dir.write("in", *input)) : nullptr;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input ? in : GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    program_result result;
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code)) result.exit_code = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    if (input) CloseHandle(in);
    result.out = read_whole(dir.path() / "out");
    result.err = read_whole(dir.path() / "err");
    return result;
}

#else

// Runs `program` with `args` through the shell, capturing stdout, stderr and the exit code;
// with `input`, its standard input reads those bytes.
inline program_result run_program(const std::string& program, const std::vector<std::string>& args,
                                  const std::optional<std::string>& input = std::nullopt) {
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
    if (input) command += " <" + quote(dir.write("in", *input).string());
    const int status = std::system(command.c_str());
    program_result result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_whole(dir.path() / "out");
    result.err = read_whole(dir.path() / "err");
    return result;
}

#endif

}  // namespace quillmere::testing
