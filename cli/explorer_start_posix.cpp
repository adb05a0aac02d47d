#include "cli/explorer_start.hpp"

namespace quillmere::cli {

// Programs here are started from a shell, which keeps their output.
bool explained_a_start_from_explorer(int /*argc*/) { return false; }

}  // namespace quillmere::cli
