#pragma once

#include <QWidget>
#include <memory>

#include "ui/ui_state.hpp"

namespace quillmere::ui {

// Builds the main window, records it and its count labels in `ui`, and wires its buttons.
// Closing it ends the program; the result window, its child, closes with it.
std::unique_ptr<QWidget> build_main_window(ui_state& ui);

// The two import buttons: ask for a file, load it, store the list and report the counts. A
// failed load shows its message and keeps the earlier list.
void choose_database_file(ui_state& ui);
void choose_client_file(ui_state& ui);

// Hands the homepage address to the default web browser; the outcome is not checked.
void open_homepage();

}  // namespace quillmere::ui
