#include <QApplication>

#include "core/app_state.hpp"
#include "ui/dialogs.hpp"
#include "ui/graphical_session.hpp"
#include "ui/main_window.hpp"
#include "ui/translations.hpp"

int main(int argc, char** argv) {
    if (!quillmere::ui::graphical_session_or_say_why(argc, argv)) return 1;
    QApplication app(argc, argv);
    quillmere::ui::install_chinese_translations(app);

    quillmere::app_state state;
    quillmere::ui::qt_dialogs dialogs;
    quillmere::ui::ui_state ui{state, dialogs};
    const auto main_window = quillmere::ui::build_main_window(ui);
    main_window->show();
    return QApplication::exec();
}
