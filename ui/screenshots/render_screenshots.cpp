// Renders the main window after both imports, the result window of a check whose rows show
// every status and every kind of error, the digits where suspected errors differ marked, and the
// main window again with a client table whose first column holds row numbers and the menu of its
// columns open, as the operator sees them. The pictures depend on no font beyond Liberation Sans
// (or Arial) and Noto Sans CJK SC. Run it offscreen:
//   QT_QPA_PLATFORM=offscreen quillmere-screenshots docs
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "core/app_state.hpp"
#include "ui/choice_line_text.hpp"
#include "ui/dialogs.hpp"
#include "ui/list_choice_line.hpp"
#include "ui/list_import.hpp"
#include "ui/look.hpp"
#include "ui/main_window.hpp"
#include "ui/offscreen_screen.hpp"
#include "ui/result_table.hpp"
#include "ui/result_window.hpp"
#include "ui/scripted_dialogs.hpp"
#include "ui/translations.hpp"

namespace {

using namespace quillmere::ui;

// Database accounts, then client accounts: two exact, one each of 错一位, 错两位, 少一位 and
// 多一位, two the database lacks, one more exact. AB12CD36, sent twice, and AB12CD3 are as near to
// AB12CD35 as to their proposal AB12CD34.
const char* const database_list =
    "6217000010012345678\n6228480402564890018\n6222600260001072444\n"
    "6013821900012345671\n6212261202009876543\nAB12CD34\nAB12CD35\n";
const char* const client_list =
    "账号\n6217000010012345678\n6228480402564890018\n6228480402564890019\n"
    "6222600260001074244\n601382190001234567\n62122612020098765430\n"
    "9558800200112233445\nAB12CD36\nZX99\nAB12CD34\nAB12CD36\nAB12CD3\n";

// A table whose row numbers win the column choice over the mobile numbers.
const char* const numbered_list =
    "序号,姓名,手机号\n1,张三,13800000001\n2,李四,13900000002\n3,王五,13700000003\n"
    "4,赵六,13600000004\n";

QString write_file(const QTemporaryDir& dir, const QString& name, const char* text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0) return {};
    return path;
}

bool save(QWidget& window, const QDir& out, const QString& name) {
    const QString path = out.filePath(name);
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool save_image(const QImage& image, const QDir& out, const QString& name) {
    const QString path = out.filePath(name);
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The window with the menu of the client's columns open, as the operator sees it after a click
// on the column button.
QImage with_column_menu(QWidget& window, const ui_state& ui) {
    const list_choice_line& line = *ui.client_choices;
    QPushButton* button = line.column_button();
    const auto menu = item_menu(button, column_items(ui.client_source.columns),
                                static_cast<int>(ui.client_source.column.value_or(0)));
    menu->ensurePolished();
    menu->adjustSize();
    QImage image = window.grab().toImage();
    QPainter painter(&image);
    painter.drawPixmap(window.mapFromGlobal(line.menu_position(*button)), menu->grab());
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // The windows at their own sizes, as on a desktop's screen.
    const offscreen_screen screen(1920, 1080);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillmere-screenshots DIR\n");
        return 2;
    }
    // Without a Chinese font every Chinese glyph would be drawn as a box.
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) {
        std::fprintf(stderr,
                     "no font for simplified Chinese is installed (Debian: fonts-noto-cjk); "
                     "the screenshots would show boxes instead of text\n");
        return 1;
    }
    // The program leaves buttons, table cells and entries to the system's font. On Linux that
    // depends on which fonts are installed and on the session's language (without DejaVu and
    // in English: Liberation Mono, and Chinese in Japanese glyph forms). Here they get the
    // program's Arial and its Simplified Chinese stand-ins at 9 points, the size of the Windows
    // system font, so that the pictures are the same wherever install-deps has run.
    QApplication::setFont(arial(9));
    install_chinese_translations(app);

    const QTemporaryDir lists;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    scripted_dialogs dialogs;
    dialogs.files = {write_file(lists, QStringLiteral("数据库号码.txt"), database_list),
                     write_file(lists, QStringLiteral("客户提交号码.csv"), client_list)};

    quillmere::app_state state;
    ui_state ui(state, dialogs);
    const auto main_window = build_main_window(ui);
    main_window->show();
    choose_database_file(ui);
    choose_client_file(ui);
    if (state.database_accounts.empty() || state.client_accounts.empty()) {
        std::fprintf(stderr, "the sample lists did not load\n");
        return 1;
    }
    start_check(ui);
    // The suspected error with an equally near alternative selected: the preview and the lines
    // under it filled, the other yellow rows, their differing digits marked, in their own colour.
    ui.result_window->table().selectRow(7);
    QApplication::processEvents();

    if (!save(*main_window, out, QStringLiteral("main-window.png")) ||
        !save(*ui.result_window, out, QStringLiteral("result-window.png"))) {
        return 1;
    }

    delete ui.result_window.data();
    dialogs.files = {write_file(lists, QStringLiteral("客户名单.csv"), numbered_list)};
    choose_client_file(ui);
    QApplication::processEvents();
    return save_image(with_column_menu(*main_window, ui), out, QStringLiteral("column-choice.png"))
               ? 0
               : 1;
}
