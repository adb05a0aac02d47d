/*
 * Builds the result window's side column from top to bottom: action buttons, account preview,
 * source note and help text. The buttons come from a table that pairs each name and caption with a
 * handler, and every click passes through run_result_action, which receives the handler as a
 * callable. Widgets are created without a parent and become the panel's children when its layout
 * takes them. The caller gets the panel and the two fields whose text follows the selection. The
 * click handlers keep a reference to the ui_state, so it must outlive the buttons.
 */
#include "ui/action_panel.hpp"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>
#include <QVBoxLayout>
#include <array>

#include "ui/guarded.hpp"
#include "ui/look.hpp"
#include "ui/result_actions.hpp"

namespace quillmere::ui {
namespace {

// Shared by the preview text, its title and the note below, which calls the box blue.
const QColor preview_blue(QStringLiteral("#0b5ed7"));

struct action_button {
    const char* name;
    // UTF-16, so the table can be constexpr and the caption converts with QString::fromUtf16.
    const char16_t* text;
    void (*run)(ui_state&);
};

// The order here is the order on screen. The names become object names, by which the widgets are
// looked up.
constexpr std::array<action_button, 6> action_buttons{{
    {"apply_button", u"一键应用建议", &apply_suggestions},
    {"edit_button", u"手动修改选中项", &edit_selected},
    {"restore_button", u"恢复默认修正值", &restore_selected},
    {"copy_final_button", u"复制全部最终修正号码", &copy_all_final},
    {"copy_problems_button", u"复制疑似/无此账户记录", &copy_problem_records},
    {"copy_view_button", u"复制当前筛选结果", &copy_current_view},
}};

const QStringList help_lines{
    QStringLiteral("说明："),
    QStringLiteral("1. 第一列表头“数据库号码”表示数据库原始号码。"),
    QStringLiteral("2. 选中任意一行时，右侧蓝色预览框会显示该行数据库号码。"),
    QStringLiteral("3. 绿色行 = 正确。"),
    QStringLiteral("4. 黄色行 = 疑似错误。"),
    QStringLiteral("5. 红色行 = 数据库无此账户。"),
    QStringLiteral("6. 双击某一行可手动修改最终修正号码。"),
    QStringLiteral("7. 如果数据库无此账户，数据库号码列会留空。"),
};

// The label has no parent until a layout takes it.
QLabel* new_label(const QString& text, const QFont& font) {
    auto* label = new QLabel(text);
    label->setFont(font);
    return label;
}

QLineEdit* new_preview_box() {
    auto* preview = new QLineEdit;
    preview->setObjectName(QStringLiteral("preview_box"));
    preview->setReadOnly(true);
    preview->setFont(arial(12, true));
    preview->setAlignment(Qt::AlignCenter);
    preview->setTextMargins(0, 8, 0, 8);
    set_text_colour(*preview, preview_blue);
    set_base_colour(*preview, QColor(QStringLiteral("#d9ecff")));
    // Measured in the box's own font, so the font must be set before this line.
    preview->setFixedWidth(text_units(preview->font(), 24, 1).width());
    return preview;
}

// Small grey text like the column line of the main window, room kept for its lines so that the
// help box does not move as rows are selected.
QLabel* new_row_source_line() {
    auto* line = new QLabel;
    line->setObjectName(QStringLiteral("row_source_label"));
    line->setFont(arial(9));
    // The note quotes accounts read from files; with automatic detection, text that looks like
    // markup would be rendered as such.
    line->setTextFormat(Qt::PlainText);
    set_text_colour(*line, QColor(QStringLiteral("#808080")));
    line->setWordWrap(true);
    line->setFixedWidth(260);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A minimum, not a fixed height: four lines are reserved, and a longer wrapped note can still
    // grow.
    line->setMinimumHeight(text_units(line->font(), 1, 4).height());
    return line;
}

QPlainTextEdit* new_help_box() {
    auto* help = new QPlainTextEdit;
    help->setObjectName(QStringLiteral("help_box"));
    help->setFont(arial(10));
    help->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    help->setWordWrapMode(QTextOption::WordWrap);
    set_text_colour(*help, QColor(QStringLiteral("#333")));
    set_base_colour(*help, QColor(QStringLiteral("#f8f9fa")));
    const QSize size = text_units(help->font(), 34, 12);
    // Frame and document margin each occur above and below the text. A frame of 1 and a margin of
    // 4 add 2 + 8 = 10 pixels; without them the last line would be cut off.
    const int frame =
        2 * help->frameWidth() + 2 * static_cast<int>(help->document()->documentMargin());
    help->setFixedHeight(size.height() + frame);
    help->setPlainText(help_lines.join(QLatin1Char('\n')));
    help->setReadOnly(true);
    return help;
}

}  // namespace

action_panel build_action_panel(ui_state& ui) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("action_panel"));
    panel->setFixedWidth(320);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // With no default spacing, the gaps are exactly those added explicitly below.
    layout->setSpacing(0);

    layout->addWidget(new_label(QStringLiteral("操作区"), arial(13, true)), 0, Qt::AlignHCenter);
    layout->addSpacing(12);

    for (const action_button& action : action_buttons) {
        auto* button = new QPushButton(QString::fromUtf16(action.text));
        button->setObjectName(QLatin1String(action.name));
        set_button_size(*button, 20, 2);
        // The state is captured by reference, the handler pointer by value.
        QObject::connect(button, &QPushButton::clicked,
                         [&ui, run = action.run] { run_result_action(ui, [&] { run(ui); }); });
        // Six above and six below each button make 12 between neighbours, and 6 + 18 = 24 from the
        // last one to the preview title.
        layout->addSpacing(6);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        layout->addSpacing(6);
    }

    layout->addSpacing(18);
    QLabel* preview_title = new_label(QStringLiteral("数据库号码预览"), arial(12, true));
    set_text_colour(*preview_title, preview_blue);
    layout->addWidget(preview_title, 0, Qt::AlignHCenter);
    layout->addSpacing(8);

    QLineEdit* preview = new_preview_box();
    layout->addWidget(preview, 0, Qt::AlignHCenter);
    layout->addSpacing(12);

    QLabel* note =
        new_label(QStringLiteral("蓝色预览框 = 当前选中行的数据库原始号码"), arial(10, true));
    set_text_colour(*note, preview_blue);
    note->setWordWrap(true);
    note->setFixedWidth(260);
    note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(note, 0, Qt::AlignLeft);
    layout->addSpacing(10);

    QLabel* row_source = new_row_source_line();
    layout->addWidget(row_source, 0, Qt::AlignLeft);

    layout->addSpacing(6);
    layout->addWidget(new_help_box());
    // Takes up spare height, so the contents stay together at the top.
    layout->addStretch(1);
    // In the order of the struct's fields. The panel owns the other two, so their pointers are
    // valid only while it lives.
    return {panel, preview, row_source};
}

}  // namespace quillmere::ui
