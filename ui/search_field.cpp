#include "ui/search_field.hpp"

#include <QKeyEvent>

#include "ui/look.hpp"

namespace quillmere::ui {

search_field::search_field(QWidget* parent) : QLineEdit(parent), normal_(palette()) {
    const QString name = QStringLiteral("查找账号");
    setPlaceholderText(name);
    setAccessibleName(name);
    connect(this, &QLineEdit::textEdited, this, [this] { show_found(true); });
}

void search_field::show_found(bool found) {
    if (found) {
        setPalette(normal_);
    } else {
        set_base_colour(*this, QColor(QStringLiteral("#ffd6d6")));
    }
}

void search_field::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit search_requested(event->modifiers().testFlag(Qt::ShiftModifier));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace quillmere::ui
