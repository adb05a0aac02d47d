#pragma once

#include "ui/ui_state.hpp"

// The result window's actions: each applies a result rule to all_rows and rebuilds the table,
// or puts a text on the clipboard, and confirms where the operator expects it.
namespace quillmere::ui {

// Every suspected-error row takes its database account again; confirms with "完成".
void apply_suggestions(ui_state& ui);

// Asks for a new final account for the first selected row.
void edit_selected(ui_state& ui);

// Puts the first selected row's final account back to its default.
void restore_selected(ui_state& ui);

void copy_all_final(ui_state& ui);
void copy_problem_records(ui_state& ui);
void copy_current_view(ui_state& ui);

}  // namespace quillmere::ui
