#pragma once

#include <QString>
#include <QWidget>
#include <utility>

#include "ui/ui_state.hpp"

namespace quillmere::ui {

class dialogs;

// Shows the exception being handled in an error box titled "错误": `prefix`, then what went
// wrong in the operator's words ("内存不足" when memory ran out), control characters escaped.
// Call it only inside a catch block.
void show_current_exception(dialogs& ask, QWidget* parent, const QString& prefix);

// Runs one handler of the program. Whatever it throws is shown and goes no further: an
// exception must never leave an event handler, where it would end the program and take the
// operator's corrections with it.
template <class Handler>
void run_guarded(dialogs& ask, QWidget* parent, const QString& prefix, Handler&& handler) {
    try {
        handler();
    } catch (...) {
        show_current_exception(ask, parent, prefix);
    }
}

// The same, through the program's dialogs.
template <class Handler>
void run_guarded(ui_state& ui, QWidget* parent, const QString& prefix, Handler&& handler) {
    run_guarded(ui.ask, parent, prefix, std::forward<Handler>(handler));
}

}  // namespace quillmere::ui
