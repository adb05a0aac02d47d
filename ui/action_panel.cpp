/*
 * Builds the panel of buttons, preview and help text that works on one result window. Each button,
 * undo and redo included, passes its work to the window's run_action. The preview and the row
 * source line start out empty and are returned with the panel, so that the caller can fill them.
 * Undo and redo take their enabled state and tooltips from the window's undo stack and refresh
 * them when its index moves.
 */
#include "ui/action_panel.hpp"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTextDocument>
#include <QUndoStack>
#include <QVBoxLayout>
#include <array>

#include "ui/look.hpp"
#include "ui/result_actions.hpp"
#include "ui/result_window.hpp"

namespace quillmere::ui {
namespace {

const QColor preview_blue(QStringLiteral("#0b5ed7"));

struct action_button {
    const char* name;
    const char16_t* text;
    void (*run)(result_window&);
};

// The buttons appear in this order from top to bottom. The 6 has to follow the number of entries:
// a larger one would compile and add a button whose function is null.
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
    preview->setFixedWidth(text_units(preview->font(), 24, 1).width());
    return preview;
}

// Small grey text like the column line of the main window, room kept for its lines so that the
// help box does not move as rows are selected.
QLabel* new_row_source_line() {
    auto* line = new QLabel;
    line->setObjectName(QStringLiteral("row_source_label"));
    line->setFont(arial(9));
    line->setTextFormat(Qt::PlainText);
    set_text_colour(*line, QColor(QStringLiteral("#808080")));
    line->setWordWrap(true);
    line->setFixedWidth(260);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->setMinimumHeight(text_units(line->font(), 1, 4).height());
    return line;
}

// The help text, twelve lines high where the panel has room; in a short window it gives way,
// down to four lines, and scrolls. It asks for no more than those four: the scroll area around
// the panel takes the height the panel asks for as the least it must show, since the panel's
// wrapped lines make it ask for a height that follows its width.
class help_box final : public QPlainTextEdit {
  public:
    help_box() {
        setObjectName(QStringLiteral("help_box"));
        setFont(arial(10));
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WordWrap);
        set_text_colour(*this, QColor(QStringLiteral("#333")));
        set_base_colour(*this, QColor(QStringLiteral("#f8f9fa")));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // height_of measures the current font, so this comes after setFont; a later change of font
        // would not move the limit.
        setMaximumHeight(height_of(12));
        setPlainText(help_lines.join(QLatin1Char('\n')));
        setReadOnly(true);
    }

    QSize sizeHint() const override { return {text_units(font(), 34, 1).width(), height_of(4)}; }
    // Same as the hint, so that a layout does not squeeze the box below four lines.
    QSize minimumSizeHint() const override { return sizeHint(); }

  private:
    int height_of(int lines) const {
        // Frame and document margin count twice, above and below the text: a frame of 1 and a
        // margin of 4 add 2 + 8 = 10 pixels to the lines.
        const int frame = 2 * frameWidth() + 2 * static_cast<int>(document()->documentMargin());
        return text_units(font(), 1, lines).height() + frame;
    }
};

QPushButton* new_action_button(const char* name, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    set_button_size(*button, 20, 2);
    return button;
}

// 撤销 and 重做 side by side, as wide together as an action button and one line high, enabled
// while there is a step to take back or make again, which their tooltips name.
QHBoxLayout* undo_row(result_window& window, int width) {
    constexpr int gap = 8;
    auto* row = new QHBoxLayout;
    row->setSpacing(gap);
    row->addStretch(1);
    QUndoStack& steps = window.steps();
    // Holds the stack's methods as member pointers, so that one loop body serves both directions.
    // The keys go into the tooltip and bind no shortcut here.
    struct direction {
        const char* name;
        QString text;
        QKeySequence keys;
        bool (QUndoStack::*possible)() const;
        QString (QUndoStack::*step)() const;
        void (QUndoStack::*take)();
    };
    for (const direction& d :
         {direction{"undo_button", QStringLiteral("撤销"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                    &QUndoStack::canUndo, &QUndoStack::undoText, &QUndoStack::undo},
          direction{"redo_button", QStringLiteral("重做"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                    &QUndoStack::canRedo, &QUndoStack::redoText, &QUndoStack::redo}}) {
        auto* button = new QPushButton(d.text);
        button->setObjectName(QLatin1String(d.name));
        set_button_size(*button, 1, 1);
        // An action button 200 wide gives two of 96 with the gap of 8 between them; an odd width
        // loses a pixel to the division.
        button->setFixedWidth((width - gap) / 2);
        // The direction is copied, as it lives in the loop's temporary list and is gone by the
        // time a signal calls this.
        const auto show_state = [button, &steps, d] {
            const bool possible = (steps.*d.possible)();
            button->setEnabled(possible);
            // All three texts go in with one arg call, so a percent sign in a step's name is not
            // taken for a placeholder.
            button->setToolTip(possible ? QStringLiteral("%1：%2（%3）")
                                              .arg(d.text, (steps.*d.step)(),
                                                   d.keys.toString(QKeySequence::NativeText))
                                        : QString());
        };
        // Called once by hand, as the signal comes only when the index moves and a new button
        // would otherwise start out enabled.
        show_state();
        QObject::connect(&steps, &QUndoStack::indexChanged, button, show_state);
        QObject::connect(button, &QPushButton::clicked, &window, [&window, &steps, take = d.take] {
            window.run_action([&steps, take] { (steps.*take)(); });
        });
        row->addWidget(button);
    }
    row->addStretch(1);
    return row;
}

}  // namespace

// Returns the scroll area without a parent, so the caller has to give it one or own it. The two
// other pointers are widgets inside it and go with it.
action_panel build_action_panel(result_window& window) {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(new_label(QStringLiteral("操作区"), arial(13, true)), 0, Qt::AlignHCenter);
    layout->addSpacing(12);

    int button_width = 0;
    for (const action_button& action : action_buttons) {
        QPushButton* button = new_action_button(action.name, QString::fromUtf16(action.text));
        // All six are made the same size, so the last width serves for undo_row. It is read before
        // the layout has run, so new_action_button has to leave the final width set.
        button_width = button->width();
        QObject::connect(button, &QPushButton::clicked, &window, [&window, run = action.run] {
            window.run_action([&window, run] { run(window); });
        });
        layout->addSpacing(6);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        layout->addSpacing(6);
    }
    layout->addSpacing(6);
    layout->addLayout(undo_row(window, button_width));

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
    // Spare height goes to the help box first; once that has its twelve lines, the stretch after
    // it takes the rest and keeps everything at the top.
    layout->addWidget(new help_box, 1);
    layout->addStretch(0);

    auto* scrolling = new QScrollArea;
    scrolling->setObjectName(QStringLiteral("action_panel"));
    scrolling->setFrameShape(QFrame::NoFrame);
    scrolling->setWidgetResizable(true);
    // With no horizontal bar, content wider than the viewport is cut off: labels 260 wide leave 60
    // of the 320 for a vertical bar.
    scrolling->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrolling->setFixedWidth(320);
    // The panel has its layout by now, as setWidget requires, and belongs to the scroll area from
    // here on.
    scrolling->setWidget(panel);
    return {scrolling, preview, row_source};
}

}  // namespace quillmere::ui
