#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <system_error>

#include "core/app_state.hpp"
#include "ui/dialogs.hpp"
#include "ui/graphical_session.hpp"
#include "ui/main_window.hpp"
#include "ui/translations.hpp"

namespace {

// Started from a terminal without a desktop (over ssh, in a container), the toolkit would abort
// with a message that suggests reinstalling; say instead what the program needs and what
// works without it.
bool graphical_session_or_say_why(int argc, char** argv) {
#if defined(_WIN32) || defined(__APPLE__)
    (void)argc;
    (void)argv;
    return true;
#else
    const quillmere::ui::session_environment environment{
        std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")};
    if (quillmere::ui::can_try_window(environment, std::span(argv, argc))) return true;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string cli =
        quillmere::ui::command_line_beside(error ? std::filesystem::path(argv[0]) : program);
    std::fputs(quillmere::ui::no_graphical_session_message(cli).c_str(), stderr);
    return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (!graphical_session_or_say_why(argc, argv)) return 1;
    QApplication app(argc, argv);
    quillmere::ui::install_chinese_translations(app);

    quillmere::app_state state;
    quillmere::ui::qt_dialogs dialogs;
    quillmere::ui::ui_state ui{state, dialogs};
    const auto main_window = quillmere::ui::build_main_window(ui);
    main_window->show();
    return QApplication::exec();
}
