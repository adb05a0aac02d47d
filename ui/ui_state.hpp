#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "core/app_state.hpp"
#include "ui/check_ahead.hpp"
#include "ui/result_table.hpp"
#include "ui/search_field.hpp"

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

    // The current result window and its parts; null until the first window is built.
    QPointer<QWidget> result_window;
    QPointer<result_table_view> result_table;
    QPointer<QComboBox> filter_box;  // its current index picks one of filter_choices
    QPointer<QLabel> summary_label;
    QPointer<QLineEdit> preview_box;
    QPointer<QLabel> row_source_label;  // under the preview: where the row's accounts came from
    QPointer<search_field> search;
    QPointer<QLabel> search_status_label;  // "未找到" when the last search found nothing
};

}  // namespace quillmere::ui
