#include "ui/dialogs.hpp"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace quillmere::ui {

QString qt_dialogs::choose_file(QWidget* parent, const QString& title, const QString& filters) {
    return QFileDialog::getOpenFileName(parent, title, QString(), filters);
}

void qt_dialogs::show_information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}

void qt_dialogs::show_warning(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text);
}

void qt_dialogs::show_error(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::critical(parent, title, text);
}

std::optional<QString> qt_dialogs::ask_text(QWidget* parent, const QString& title,
                                            const QString& prompt, const QString& initial) {
    bool confirmed = false;
    QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, initial, &confirmed);
    if (!confirmed) return std::nullopt;
    return text;
}

}  // namespace quillmere::ui
