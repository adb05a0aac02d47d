#pragma once

namespace quillmere::cli {

// Runs `run` with the program's arguments in UTF-8, argv[0] first, while its output is shown
// as UTF-8 with lines that end in a line feed alone, and returns what `run` returns. Windows
// hands main() its arguments in the local code page and its console shows another one
// (utf8_console_windows.cpp); elsewhere both are UTF-8 already (utf8_console_posix.cpp).
int run_in_utf8(int argc, char** argv, int (*run)(int argc, const char* const* argv));

}  // namespace quillmere::cli
