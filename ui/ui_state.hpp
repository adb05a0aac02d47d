#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "core/app_state.hpp"
#include "ui/check_ahead.hpp"
#include "ui/result_window.hpp"

namespace quillmere::ui {

class dialogs;

// The desktop side of the program's state: the one app_state, the dialogs every handler asks
// through, and the handles of the windows. Qt owns the widgets; a handle turns null when its
// widget is destroyed, so a result window closed by hand leaves no dangling handle behind.
struct ui_state {
    ui_state(app_state& state, dialogs& ask) : state(state), ask(ask) {}

    app_state& state;
    dialogs& ask;
    // The check of the lists last imported, made while the operator goes on to press 开始核对.
    check_ahead ahead;

    QPointer<QWidget> main_window;
    QPointer<QLabel> database_count_label;
    QPointer<QLabel> client_count_label;
    // Under each count label: which column of a table was read, and what it had already lost.
    QPointer<QLabel> database_column_label;
    QPointer<QLabel> client_column_label;

    // The current result window; null until the first is built and after it is closed.
    QPointer<ui::result_window> result_window;
};

}  // namespace quillmere::ui
