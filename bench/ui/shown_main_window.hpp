#pragma once

#include <QTest>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "core/app_state.hpp"
#include "ui/main_window.hpp"
#include "ui/scripted_dialogs.hpp"

namespace quillmere::bench {

// The program's main window over a state of its own, its dialogs answered by a script as the UI
// tests do: what a benchmark drives as the operator would.
struct shown_main_window {
    app_state state;
    ui::scripted_dialogs dialogs;
    ui::ui_state ui{state, dialogs};
    std::unique_ptr<QWidget> window = ui::build_main_window(ui);

    // Shows the window and waits for it to be exposed; says so on stderr when it never is.
    bool show() {
        window->show();
        if (QTest::qWaitForWindowExposed(window.get())) return true;
        std::fprintf(stderr, "the main window was never exposed\n");
        return false;
    }
};

}  // namespace quillmere::bench
