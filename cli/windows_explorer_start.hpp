#pragma once

// Windows only: the Linux build never compiles this.
#ifdef _WIN32

namespace quillmere::cli {

// Whether the program was started by a double-click in Explorer rather than typed at a prompt:
// no arguments, and a console of its own that Windows made for it, which no shell shares and
// which closes, with all it showed, as soon as the program ends.
bool started_from_explorer(int argc);

// Says in Chinese what the program is and how it is used, and waits for a key, so that the
// operator can read it before the console closes.
void explain_and_wait_for_a_key();

}  // namespace quillmere::cli

#endif
