#include "ui/screen_fit.hpp"

#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace quillmere::ui {
namespace {

QMargins frame_of(const QWindow* window) {
    return window != nullptr ? window->frameMargins() : QMargins();
}

// The window's own frame where the platform already knows it (a new window on X11 learns it
// only once shown), else the frame of the window it belongs to, which has the same decoration.
QMargins frame_around(QWidget& window) {
    (void)window.winId();
    const QMargins own = frame_of(window.windowHandle());
    if (!own.isNull() || window.parentWidget() == nullptr) return own;
    return frame_of(window.parentWidget()->window()->windowHandle());
}

}  // namespace

void fit_to_screen(QWidget& window, window_size wanted) {
    const QWidget* placed_by = window.parentWidget() != nullptr ? window.parentWidget() : &window;
    const QRect area = placed_by->screen()->availableGeometry();
    const QMargins frame = frame_around(window);
    const QSize room = area.size().shrunkBy(frame);

    const QSize minimum = wanted.minimum.boundedTo(room).expandedTo(window.minimumSizeHint());
    const QSize initial = wanted.initial.boundedTo(room).expandedTo(minimum);
    window.setMinimumSize(minimum);
    window.resize(initial);

    QRect outline(QPoint(), initial.grownBy(frame));
    outline.moveCenter(area.center());
    // A window larger than the area (the layout needs more) keeps its title bar on the screen.
    window.move(std::max(outline.left(), area.left()), std::max(outline.top(), area.top()));
}

}  // namespace quillmere::ui
