#pragma once

namespace quillmere::cli {

// When the program was started by a double-click in Explorer rather than typed at a prompt, its
// console is its own and closes, with all it showed, as soon as the program ends: then it says
// in Chinese what the program is and how it is used, waits for a key so that the operator can
// read it, and returns true. Elsewhere, and on other systems, it returns false at once.
bool explained_a_start_from_explorer(int argc);

}  // namespace quillmere::cli
