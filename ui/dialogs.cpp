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

std::unique_ptr<QMenu> item_menu(QWidget* anchor, const QStringList& items, int current) {
    auto menu = std::make_unique<QMenu>(anchor);
    for (qsizetype i = 0; i < items.size(); ++i) {
        QAction* item = menu->addAction(items[i]);
        item->setData(static_cast<int>(i));
        item->setCheckable(true);
        item->setChecked(i == current);
    }
    return menu;
}

std::optional<int> qt_dialogs::choose_item(QWidget* anchor, QPoint at, const QStringList& items,
                                           int current) {
    const auto menu = item_menu(anchor, items, current);
    const QAction* chosen = menu->exec(at);
    if (chosen == nullptr) return std::nullopt;
    return chosen->data().toInt();
}

}  // namespace quillmere::ui
