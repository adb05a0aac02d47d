#include "ui/main_window.hpp"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>
#include <string>

#include "core/accounts/load_accounts.hpp"
#include "core/utf8_path.hpp"
#include "ui/brand.hpp"
#include "ui/column_note.hpp"
#include "ui/dialogs.hpp"
#include "ui/file_drop_target.hpp"
#include "ui/guarded.hpp"
#include "ui/link_label.hpp"
#include "ui/look.hpp"
#include "ui/result_window.hpp"
#include "ui/screen_fit.hpp"
#include "ui/wait_cursor.hpp"

namespace quillmere::ui {
namespace {

const QString list_file_filters = QStringLiteral(
    "支持文件 (*.txt *.csv *.xlsx *.xls);;Text (*.txt);;CSV (*.csv);;Excel (*.xlsx *.xls)");

// What differs between the two imports.
struct list_side {
    QString name;  // "数据库号码" or "客户提交号码": every text of the import is built on it
    const char* button_name;
    const char* label_name;
    const char* column_label_name;
    QPointer<QLabel> ui_state::*label;
    QPointer<QLabel> ui_state::*column_label;
    void (*store)(app_state&, account_list);
};

const list_side database_side{QStringLiteral("数据库号码"),
                              "import_database_button",
                              "database_count_label",
                              "database_column_label",
                              &ui_state::database_count_label,
                              &ui_state::database_column_label,
                              &set_database_list};
const list_side client_side{QStringLiteral("客户提交号码"),
                            "import_client_button",
                            "client_count_label",
                            "client_column_label",
                            &ui_state::client_count_label,
                            &ui_state::client_column_label,
                            &set_client_list};

// Loads `file` as that side's list, stores it and reports the counts. Anything that fails on
// the way, storing included, keeps the earlier list, labels and all.
void import_file(ui_state& ui, const list_side& side, const QString& file) {
    run_guarded(ui, ui.main_window, QStringLiteral("导入%1失败：").arg(side.name), [&] {
        QString raw;
        QString unique;
        QString note;
        {
            const wait_cursor waiting;
            account_list list = load_accounts(path_from_utf8(file.toStdString()));
            raw = QString::number(list.raw_count);
            unique = QString::number(list.accounts.size());
            note = column_note(list);
            side.store(ui.state, std::move(list));
            if (!ui.state.database_accounts.empty() && !ui.state.client_accounts.empty()) {
                ui.ahead.start(ui.state);
            }
        }
        (ui.*side.label)
            ->setText(QStringLiteral("%1：原始 %2 条 / 去重后 %3 条").arg(side.name, raw, unique));
        QLabel* column = ui.*side.column_label;
        column->setText(note);
        column->setVisible(!note.isEmpty());
        ui.ask.show_information(
            ui.main_window, QStringLiteral("成功"),
            QStringLiteral("%1导入成功。\n原始：%2 条\n去重后：%3 条").arg(side.name, raw, unique));
    });
}

void import_list(ui_state& ui, const list_side& side) {
    const QString file = ui.ask.choose_file(
        ui.main_window, QStringLiteral("选择%1文件").arg(side.name), list_file_filters);
    if (file.isEmpty()) return;
    import_file(ui, side, file);
}

// The grey line under a count label that names the column a table's accounts came from.
QLabel* add_column_line(QVBoxLayout& layout, const char* name) {
    auto* line = new QLabel;
    line->setObjectName(QLatin1String(name));
    line->setFont(arial(9));
    line->setTextFormat(Qt::RichText);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignHCenter);
    line->hide();
    layout.addWidget(line);
    return line;
}

// Both the import button and its count label take a dropped file for that side.
void accept_dropped_files(ui_state& ui, const list_side& side, QWidget& button, QWidget& label) {
    auto* target = new file_drop_target(
        [&ui, &side](const QString& file) { import_file(ui, side, file); }, &button);
    target->watch(button);
    target->watch(label);
}

QLabel* add_label(QVBoxLayout& layout, const QString& text, const QFont& font) {
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    layout.addWidget(label, 0, Qt::AlignHCenter);
    return label;
}

// A gap of `height` pixels between lines. It gives way only when the window is too short for
// everything at its full height (the smallest window with both column lines shown): without that
// the layout would cut into the lines of text instead.
void add_gap(QVBoxLayout& layout, int height) {
    layout.addSpacerItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Preferred));
}

QPushButton* add_wide_button(QVBoxLayout& layout, const char* name, const QString& text,
                             int margin) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    set_button_size(*button, 32, 2);
    add_gap(layout, margin);
    layout.addWidget(button, 0, Qt::AlignHCenter);
    add_gap(layout, margin);
    return button;
}

// One side's import button with `margin` pixels above and below it, its count label and the
// column line under that, recorded in `ui`. A click on the button, or a file dropped on it or
// on the label, imports that side.
void add_import(QVBoxLayout& layout, ui_state& ui, const list_side& side, int margin) {
    QPushButton* button =
        add_wide_button(layout, side.button_name, QStringLiteral("导入") + side.name, margin);
    QLabel* count = add_label(layout, side.name + QStringLiteral("：未导入"), arial(11));
    count->setObjectName(QLatin1String(side.label_name));
    ui.*side.label = count;
    ui.*side.column_label = add_column_line(layout, side.column_label_name);
    accept_dropped_files(ui, side, *button, *count);
    QObject::connect(button, &QPushButton::clicked, [&ui, &side] { import_list(ui, side); });
}

// The two-line explanation and the homepage link below it.
QWidget* explanation_group() {
    auto* group = new QWidget;
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QLabel* logic =
        add_label(*layout,
                  QStringLiteral("逻辑说明：数据库号码与客户提交号码都会先自动去重，再进行核对。\n"
                                 "结果表第一列固定显示数据库号码；若数据库无此账户，则该列留空。"),
                  arial(10));
    logic->setObjectName(QStringLiteral("logic_label"));
    set_text_colour(*logic, QColor(QStringLiteral("#444")));

    auto* link = new link_label(QStringLiteral("工具主页下载地址：") + homepage_address);
    link->setObjectName(QStringLiteral("download_link"));
    QFont font = arial(10);
    font.setUnderline(true);
    link->setFont(font);
    set_text_colour(*link, QColor(QStringLiteral("blue")));
    link->setCursor(Qt::PointingHandCursor);
    QObject::connect(link, &link_label::clicked, [] { open_homepage(); });
    layout->addSpacing(8);
    layout->addWidget(link, 0, Qt::AlignHCenter);
    return group;
}

}  // namespace

void choose_database_file(ui_state& ui) { import_list(ui, database_side); }

void choose_client_file(ui_state& ui) { import_list(ui, client_side); }

void open_homepage() { QDesktopServices::openUrl(QUrl(homepage_address)); }

std::unique_ptr<QWidget> build_main_window(ui_state& ui) {
    auto main_window = std::make_unique<QWidget>();
    main_window->setObjectName(QStringLiteral("main_window"));
    main_window->setWindowTitle(main_window_title);

    auto* layout = new QVBoxLayout(main_window.get());
    layout->setContentsMargins(20, 10, 20, 10);
    layout->setSpacing(0);

    add_gap(*layout, 18);
    QLabel* heading = add_label(*layout, main_window_heading, arial(26, true));
    heading->setObjectName(QStringLiteral("heading"));
    add_gap(*layout, 22);

    add_import(*layout, ui, database_side, 8);
    add_import(*layout, ui, client_side, 14);

    QPushButton* start_button =
        add_wide_button(*layout, "start_button", QStringLiteral("开始核对"), 24);

    add_gap(*layout, 8);
    layout->addWidget(explanation_group(), 0, Qt::AlignHCenter);
    add_gap(*layout, 10);

    layout->addStretch(1);
    add_gap(*layout, 24);
    QLabel* footer = new_credit_footer();
    footer->setAlignment(Qt::AlignHCenter);
    layout->addWidget(footer);
    add_gap(*layout, 8);
    fit_to_screen(*main_window, {QSize(760, 560), QSize(720, 520)});

    ui.main_window = main_window.get();
    QObject::connect(start_button, &QPushButton::clicked, [&ui] { start_check(ui); });
    return main_window;
}

}  // namespace quillmere::ui
