#include <windows.h>

#include "cli/terminal.hpp"

namespace quillmere::cli {

// _isatty also says yes for NUL and every other character device: only a console has a mode.
bool stderr_is_terminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace quillmere::cli
