// Windows only: the Linux build never compiles this.
#ifdef _WIN32

#include "cli/windows_console.hpp"

#include <windows.h>
// shellapi.h uses the types windows.h declares.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cwchar>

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

}  // namespace

utf8_arguments::utf8_arguments(int argc, char** argv) {
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) texts_.push_back(to_utf8(wide[i]));
        LocalFree(wide);
    } else {
        texts_.assign(argv, argv + argc);
    }
    for (const std::string& text : texts_) pointers_.push_back(text.c_str());
}

utf8_console::utf8_console() : previous_code_page_(GetConsoleOutputCP()) {
    SetConsoleOutputCP(CP_UTF8);
    // Lines end in a line feed alone, as on Linux and in the clipboard texts: the same run
    // prints the same bytes on both systems, and a result piped into a file is that text.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

utf8_console::~utf8_console() {
    // 0: the program runs without a console and there is nothing to put back.
    if (previous_code_page_ != 0) SetConsoleOutputCP(previous_code_page_);
}

}  // namespace quillmere::cli

#endif
