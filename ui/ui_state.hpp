#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "core/app_state.hpp"
#include "ui/check_ahead.hpp"
#include "ui/list_choice_line.hpp"
#include "ui/list_source.hpp"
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
    // Under each count label: which column and sheet were read, with the others to choose from,
    // and what reading noticed; and how each side's list was read, to read it again.
    QPointer<list_choice_line> database_choices;
    QPointer<list_choice_line> client_choices;
    list_source database_source;
    list_source client_source;

    // The current result window; null until the first is built and after it is closed.
    QPointer<ui::result_window> result_window;
};

}  // namespace quillmere::ui
