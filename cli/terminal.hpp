#pragma once

namespace quillmere::cli {

// Whether stderr is shown on a terminal, where a line can be painted over, rather than going to
// a file or a pipe, where every byte stays.
bool stderr_is_terminal();

}  // namespace quillmere::cli
