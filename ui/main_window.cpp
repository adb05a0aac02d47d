#include "ui/main_window.hpp"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/brand.hpp"
#include "ui/dialogs.hpp"
#include "ui/file_drop_target.hpp"
#include "ui/link_label.hpp"
#include "ui/list_import.hpp"
#include "ui/look.hpp"
#include "ui/paste_key.hpp"
#include "ui/result_window.hpp"
#include "ui/screen_fit.hpp"

namespace quillmere::ui {
namespace {

const QString list_file_filters = QStringLiteral(
    "支持文件 (*.txt *.csv *.xlsx *.xls);;Text (*.txt);;CSV (*.csv);;Excel (*.xlsx *.xls)");

void import_list(ui_state& ui, const list_side& side) {
    const QString file = ui.ask.choose_file(
        ui.main_window, QStringLiteral("选择%1文件").arg(side.name), list_file_filters);
    if (file.isEmpty()) return;
    import_file(ui, side, file);
}

// The line under a count label that names the column and sheet a table's accounts came from,
// with the others to choose from.
void add_choice_line(QVBoxLayout& layout, ui_state& ui, const list_side& side) {
    auto* line = new list_choice_line(side.role);
    layout.addWidget(line);
    ui.*side.choices = line;
    QObject::connect(line->column_button(), &QPushButton::clicked,
                     [&ui, &side] { choose_column(ui, side); });
    QObject::connect(line->sheet_button(), &QPushButton::clicked,
                     [&ui, &side] { choose_sheet(ui, side); });
    QObject::connect(line->gb18030_button(), &QPushButton::clicked,
                     [&ui, &side] { read_as_gb18030(ui, side); });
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
// everything at its full height (the smallest window with both choice lines shown): without that
// the layout would cut into the lines of text instead.
void add_gap(QVBoxLayout& layout, int height) {
    layout.addSpacerItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Preferred));
}

QPushButton* wide_button(const char* name, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    set_button_size(*button, 32, 2);
    return button;
}

QPushButton* add_wide_button(QVBoxLayout& layout, const char* name, const QString& text,
                             int margin) {
    QPushButton* button = wide_button(name, text);
    add_gap(layout, margin);
    layout.addWidget(button, 0, Qt::AlignHCenter);
    add_gap(layout, margin);
    return button;
}

// One side's import button with `margin` pixels above and below it and its paste button beside
// it (the import button stays in the middle), its count label and the choice line under that,
// recorded in `ui`. A click on the import button, or a file dropped on it or on the label,
// imports that side; the paste button, or Ctrl+V on the import button, takes the clipboard.
void add_import(QVBoxLayout& layout, ui_state& ui, const list_side& side, int margin) {
    const QByteArray role = side.role.toLatin1();
    QPushButton* button =
        wide_button(("import_" + role + "_button").constData(), QStringLiteral("导入") + side.name);
    auto* paste = new QPushButton(QStringLiteral("粘贴"));
    paste->setObjectName(QString::fromLatin1("paste_" + role + "_button"));
    paste->setToolTip(
        QStringLiteral("从剪贴板粘贴%1（复制的一列号码，或带表头的一片单元格）").arg(side.name));
    set_button_size(*paste, 4, 2);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch(1);
    row->addSpacing(paste->width() + row->spacing());
    row->addWidget(button);
    row->addWidget(paste);
    row->addStretch(1);
    add_gap(layout, margin);
    layout.addLayout(row);
    add_gap(layout, margin);

    QLabel* count = add_label(layout, side.name + QStringLiteral("：未导入"), arial(11));
    count->setObjectName(QString::fromLatin1(role + "_count_label"));
    ui.*side.label = count;
    add_choice_line(layout, ui, side);
    accept_dropped_files(ui, side, *button, *count);
    QObject::connect(button, &QPushButton::clicked, [&ui, &side] { import_list(ui, side); });
    QObject::connect(paste, &QPushButton::clicked, [&ui, &side] { paste_list(ui, side); });
    on_paste_key(*button, [&ui, &side] { paste_list(ui, side); });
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
