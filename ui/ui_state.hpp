#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "core/app_state.hpp"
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

    QPointer<QWidget> root;
    QPointer<QLabel> lbl_correct;
    QPointer<QLabel> lbl_client;
    // Under each count label: which column of a table was read, and what it had already lost.
    QPointer<QLabel> lbl_correct_column;
    QPointer<QLabel> lbl_client_column;

    // The current result window and its parts; null until the first window is built.
    QPointer<QWidget> result_win;
    QPointer<result_table_view> tree;
    QPointer<QComboBox> filter_var;  // its current text is the filter mode
    QPointer<QLabel> summary_label;
    QPointer<QLineEdit> db_preview_var;
    QPointer<QLabel> lbl_row_source;  // under the preview: where the row's accounts came from
    QPointer<search_field> search;
    QPointer<QLabel> lbl_search_status;  // "未找到" when the last search found nothing
};

}  // namespace quillmere::ui
