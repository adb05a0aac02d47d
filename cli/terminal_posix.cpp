#include <unistd.h>

#include "cli/terminal.hpp"

namespace quillmere::cli {

bool stderr_is_terminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace quillmere::cli
