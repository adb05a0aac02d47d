#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "ui/ui_state.hpp"

namespace quillmere::ui {

// The result window's right-hand panel: the six action buttons wired to their handlers, the
// database account preview with where the selected row's accounts came from, and the help text.
struct action_panel {
    QWidget* panel;
    QLineEdit* preview;
    QLabel* row_source;
};

action_panel build_action_panel(ui_state& ui);

}  // namespace quillmere::ui
