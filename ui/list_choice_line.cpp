#include "ui/list_choice_line.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/look.hpp"

namespace quillmere::ui {
namespace {

// A button that reads as a line of small text, in grey for what was read and in blue for what
// may be read instead; underlined under the pointer and when it has the focus.
QPushButton* text_button(const QString& name, const char* colour) {
    auto* button = new QPushButton;
    button->setObjectName(name);
    button->setFont(arial(9));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 1px 3px; color: %1; }"
                       "QPushButton:hover, QPushButton:focus "
                       "{ text-decoration: underline; }")
            .arg(QLatin1String(colour)));
    button->hide();
    return button;
}

template <class Widget>
void show_text(Widget& widget, const QString& text) {
    widget.setText(text);
    widget.setVisible(!text.isEmpty());
}

}  // namespace

list_choice_line::list_choice_line(const QString& side, QWidget* parent)
    : QWidget(parent),
      column_(text_button(side + QStringLiteral("_column_button"), "#808080")),
      sheet_(text_button(side + QStringLiteral("_sheet_button"), "#808080")),
      gb18030_(text_button(side + QStringLiteral("_gb18030_button"), "#0000ff")),
      notes_(new QLabel) {
    setObjectName(side + QStringLiteral("_choices"));
    notes_->setObjectName(side + QStringLiteral("_column_label"));
    notes_->setFont(arial(9));
    notes_->setTextFormat(Qt::RichText);
    notes_->setWordWrap(true);
    notes_->setAlignment(Qt::AlignHCenter);
    notes_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    buttons->addStretch(1);
    buttons->addWidget(column_);
    buttons->addWidget(sheet_);
    buttons->addWidget(gb18030_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(buttons);
    layout->addWidget(notes_);
    hide();
}

void list_choice_line::show_contents(const contents& shown) {
    show_text(*column_, shown.column);
    show_text(*sheet_, shown.sheet);
    show_text(*gb18030_, shown.gb18030);
    show_text(*notes_, shown.notes);
    setVisible(!shown.column.isEmpty() || !shown.sheet.isEmpty() || !shown.gb18030.isEmpty() ||
               !shown.notes.isEmpty());
}

}  // namespace quillmere::ui
