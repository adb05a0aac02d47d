#pragma once

#include <QLineEdit>

namespace quillmere::ui {

// The result window's one-line account search: Enter asks for the next match, Shift+Enter for
// the previous one. Light red while the last search found nothing; editing the text clears it.
class search_field final : public QLineEdit {
    Q_OBJECT

  public:
    explicit search_field(QWidget* parent = nullptr);

    void show_found(bool found);

  signals:
    void search_requested(bool backwards);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPalette normal_;
};

}  // namespace quillmere::ui
