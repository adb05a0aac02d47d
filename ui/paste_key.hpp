#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace quillmere::ui {

// Calls `paste` when the paste key (Ctrl+V, or what the platform uses) is pressed on `widget`,
// which has the focus then; the widget owns the filter.
void on_paste_key(QWidget& widget, std::function<void()> paste);

}  // namespace quillmere::ui
