#include <windows.h>
// shellapi.h uses the types windows.h declares.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "cli/utf8_console.hpp"

namespace quillmere::cli {
namespace {

// UTF-16 to UTF-8. Only an unpaired surrogate, which no keyboard types, has no UTF-8 form.
std::string to_utf8(const wchar_t* text) {
    const int length = static_cast<int>(std::wcslen(text));
    if (length == 0) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// The program's arguments read again from the UTF-16 command line and held as UTF-8: the
// local code page loses every character it lacks, a Chinese file name on a Western Windows or
// --filter 正确 itself. Falls back to main()'s own arguments only if Windows cannot split its
// command line.
class utf8_arguments {
  public:
    utf8_arguments(int argc, char** argv) {
        int count = 0;
        if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
            for (int i = 0; i < count; ++i) texts_.push_back(to_utf8(wide[i]));
            LocalFree(wide);
        } else {
            texts_.assign(argv, argv + argc);
        }
        for (const std::string& text : texts_) pointers_.push_back(text.c_str());
    }
    utf8_arguments(const utf8_arguments&) = delete;  // argv() points into texts_
    utf8_arguments& operator=(const utf8_arguments&) = delete;

    int argc() const { return static_cast<int>(pointers_.size()); }
    const char* const* argv() const { return pointers_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<const char*> pointers_;
};

// While it lives, the console shows the program's UTF-8 output as UTF-8. The console outlives
// the program, so the code page it had is put back afterwards.
class utf8_console {
  public:
    utf8_console() : previous_code_page_(GetConsoleOutputCP()) {
        SetConsoleOutputCP(CP_UTF8);
        // Lines end in a line feed alone, as on Linux and in the clipboard texts: the same run
        // prints the same bytes on both systems, and a result piped into a file is that text.
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
    }
    ~utf8_console() {
        // 0: the program runs without a console and there is nothing to put back.
        if (previous_code_page_ != 0) SetConsoleOutputCP(previous_code_page_);
    }
    utf8_console(const utf8_console&) = delete;
    utf8_console& operator=(const utf8_console&) = delete;

  private:
    unsigned int previous_code_page_;
};

}  // namespace

int run_in_utf8(int argc, char** argv, int (*run)(int argc, const char* const* argv)) {
    const utf8_console console;
    const utf8_arguments arguments(argc, argv);
    return run(arguments.argc(), arguments.argv());
}

}  // namespace quillmere::cli
