#include "ui/graphical_session.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace quillmere::ui {

// Started from a terminal without a desktop (over ssh, in a container), the toolkit would abort
// with a message that suggests reinstalling; say instead what the program needs and what
// works without it.
bool graphical_session_or_say_why(int argc, char** argv) {
    const session_environment environment{std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                          std::getenv("WAYLAND_DISPLAY")};
    if (can_try_window(environment, std::span(argv, argc))) return true;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string cli = command_line_beside(error ? std::filesystem::path(argv[0]) : program);
    std::fputs(no_graphical_session_message(cli).c_str(), stderr);
    return false;
}

}  // namespace quillmere::ui
