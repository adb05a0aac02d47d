#pragma once

#include <QGuiApplication>

namespace quillmere::ui {

// Shows the wait cursor for as long as it lives: loads and checks block the window.
class wait_cursor {
  public:
    wait_cursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~wait_cursor() { QGuiApplication::restoreOverrideCursor(); }
    wait_cursor(const wait_cursor&) = delete;
    wait_cursor& operator=(const wait_cursor&) = delete;
};

}  // namespace quillmere::ui
