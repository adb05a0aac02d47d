#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

namespace quillmere::ui {

// Every modal dialog the program shows goes through this one interface, so that tests can
// answer them without a person. Each box has one button.
class dialogs {
  public:
    virtual ~dialogs() = default;

    // One existing file, or the empty text when the operator cancels. `filters` is a Qt
    // name filter list ("支持文件 (*.txt *.csv);;Text (*.txt)"); the first is preselected.
    virtual QString choose_file(QWidget* parent, const QString& title, const QString& filters) = 0;

    virtual void show_information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void show_warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void show_error(QWidget* parent, const QString& title, const QString& text) = 0;

    // The confirmed text (possibly empty), or nothing when the operator cancels.
    virtual std::optional<QString> ask_text(QWidget* parent, const QString& title,
                                            const QString& prompt, const QString& initial) = 0;

    // One of `items` picked from a menu of `anchor` that opens at `at` (global coordinates), its
    // position, or nothing when the operator closes the menu. Item `current` is shown ticked.
    virtual std::optional<int> choose_item(QWidget* anchor, QPoint at, const QStringList& items,
                                           int current) = 0;
};

// The menu that choose_item opens: one checkable item a choice, holding its position, item
// `current` ticked.
std::unique_ptr<QMenu> item_menu(QWidget* anchor, const QStringList& items, int current);

// The real Qt dialogs.
class qt_dialogs final : public dialogs {
  public:
    QString choose_file(QWidget* parent, const QString& title, const QString& filters) override;
    void show_information(QWidget* parent, const QString& title, const QString& text) override;
    void show_warning(QWidget* parent, const QString& title, const QString& text) override;
    void show_error(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> ask_text(QWidget* parent, const QString& title, const QString& prompt,
                                    const QString& initial) override;
    std::optional<int> choose_item(QWidget* anchor, QPoint at, const QStringList& items,
                                   int current) override;
};

}  // namespace quillmere::ui
