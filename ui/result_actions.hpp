#pragma once

// The result window's actions: each changes final accounts through the window's model, as one
// step that can be undone, or puts a text on the clipboard, and confirms where the operator
// expects it.
namespace quillmere::ui {

class result_window;

// Every suspected-error row takes its database account again; confirms with "完成".
void apply_suggestions(result_window& window);

// Asks for a new final account for the first selected row.
void edit_selected(result_window& window);

// Puts the first selected row's final account back to its default.
void restore_selected(result_window& window);

void copy_all_final(result_window& window);
void copy_problem_records(result_window& window);
void copy_current_view(result_window& window);

}  // namespace quillmere::ui
