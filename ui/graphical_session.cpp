#include "ui/graphical_session.hpp"

#include <string_view>
#include <system_error>

namespace quillmere::ui {
namespace {

bool is_set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

bool can_try_window(const session_environment& environment, std::span<char* const> arguments) {
    if (is_set(environment.qpa_platform) || is_set(environment.display) ||
        is_set(environment.wayland_display)) {
        return true;
    }
    for (const char* argument : arguments) {
        const std::string_view a = argument;
        if (a == "-platform" || a == "--platform") return true;
    }
    return false;
}

std::string command_line_beside(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    for (const auto& candidate :
         {folder / "quillmere-cli", folder.parent_path() / "cli" / "quillmere-cli"}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.lexically_normal().string();
        }
    }
    return "quillmere-cli";
}

std::string no_graphical_session_message(const std::string& cli) {
    return "Quillmere 是桌面程序，需要图形界面（桌面会话）才能打开窗口；这里没有"
           "（DISPLAY 和 WAYLAND_DISPLAY 都没有设置）。\n"
           "没有图形界面时可以用命令行程序核对名单，用法见：" +
           cli +
           " --help\n"
           "在源代码目录里运行 make screenshots，可以把两个窗口画成图片，放在 "
           "build/screenshots/。\n"
           "Quillmere is a desktop program: it needs a graphical session to open its windows, "
           "and there is none here (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
           "Without one, check lists with the command line; for its usage run: " +
           cli +
           " --help\n"
           "In the source folder, make screenshots renders the two windows to pictures in "
           "build/screenshots/.\n";
}

}  // namespace quillmere::ui
