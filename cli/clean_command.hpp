#pragma once

#include "cli/list_request.hpp"

namespace quillmere::cli {

// quillmere-cli clean FILE: the unique cleaned accounts on stdout, one per line; counts, the
// chosen column, precision warnings and hints on stderr. A column, sheet or encoding that the
// file cannot have or does not have is a usage error. Returns the exit code.
int run_clean(const list_request& list);

}  // namespace quillmere::cli
