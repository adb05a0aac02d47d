#include <QApplication>

#include "core/app_state.hpp"
#include "ui/dialogs.hpp"
#include "ui/main_window.hpp"
#include "ui/translations.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quillmere::ui::install_chinese_translations(app);

    quillmere::app_state state;
    quillmere::ui::qt_dialogs dialogs;
    quillmere::ui::ui_state ui{state, dialogs};
    const auto root = quillmere::ui::build_main_window(ui);
    root->show();
    return QApplication::exec();
}
