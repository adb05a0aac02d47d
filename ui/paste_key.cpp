/*
 * Turns the paste shortcut on a widget into a call of a given function, through an event filter
 * that sees the key before the widget does.
 */
#include "ui/paste_key.hpp"

#include <QKeyEvent>
#include <QWidget>

namespace quillmere::ui {
namespace {

class paste_key_filter final : public QObject {
  public:
    paste_key_filter(std::function<void()> paste, QObject* parent)
        : QObject(parent), paste_(std::move(paste)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            // Returning true ends the event here, so the widget's own handling of the key does not
            // run as well.
            paste_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> paste_;
};

}  // namespace

void on_paste_key(QWidget& widget, std::function<void()> paste) {
    widget.installEventFilter(new paste_key_filter(std::move(paste), &widget));
}

}  // namespace quillmere::ui
