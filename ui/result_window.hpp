#pragma once

#include "core/reconcile/status_filter.hpp"
#include "ui/ui_state.hpp"

namespace quillmere::ui {

// The start button: both lists must be loaded; runs the check and shows a fresh result window.
void start_check(ui_state& ui);

// Builds the result window beside the main window, replacing any earlier one, and records its
// handles in `ui`.
void open_result_window(ui_state& ui);

// Rebuilds the whole table from the rows the window shows, through the current filter.
void refresh_table(ui_state& ui);

// The rows the filter box asks for.
status_filter chosen_filter(const ui_state& ui);

// Shows the first selected row's database account in the preview box, or empties it.
void on_selection_changed(ui_state& ui);

}  // namespace quillmere::ui
