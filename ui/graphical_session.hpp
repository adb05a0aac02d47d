#pragma once

#include <filesystem>
#include <span>
#include <string>

// Whether the desktop program can try to open a window. On Linux the toolkit ends the whole
// program with its own message, which suggests reinstalling, when it finds no display; the
// program's entry asks first and says what to do instead.
namespace quillmere::ui {

// What decides it: the toolkit's platform chosen in the environment (QT_QPA_PLATFORM), the
// X display and the Wayland display named there, and the program's arguments (-platform).
struct session_environment {
    const char* qpa_platform = nullptr;
    const char* display = nullptr;
    const char* wayland_display = nullptr;
};

// True where a window can be tried: a display or a Wayland session is named, or a platform is
// chosen (the offscreen one of the tests among them), which the toolkit then answers for.
bool can_try_window(const session_environment& environment, std::span<char* const> arguments);

// The command line beside the desktop program `program`: installed in the same folder, or in
// the build tree's cli/ folder; its bare name where neither holds it.
std::string command_line_beside(const std::filesystem::path& program);

// Why the program does not start, in Chinese and English, with the command line `cli` and
// the screenshots as what can be done instead.
std::string no_graphical_session_message(const std::string& cli);

// Whether the desktop program, started with these arguments, can go on to open its window;
// where it cannot, says why on the standard error first. Windows always has a desktop.
bool graphical_session_or_say_why(int argc, char** argv);

}  // namespace quillmere::ui
