#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace quillmere::ui {

class result_window;

// The result window's right-hand panel: the six action buttons wired to their handlers, undo
// and redo beneath them, the database account preview with where the selected row's accounts
// came from, and the help text. The panel scrolls when the window is too short for all of it,
// and the help text gives way first, down to a few lines that scroll in their own box.
struct action_panel {
    QWidget* panel;
    QLineEdit* preview;
    QLabel* row_source;
};

action_panel build_action_panel(result_window& window);

}  // namespace quillmere::ui
