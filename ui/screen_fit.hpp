#pragma once

#include <QSize>

class QWidget;

namespace quillmere::ui {

// The size a window opens at and the least it can be made.
struct window_size {
    QSize initial;
    QSize minimum;
};

// Gives `window`, whose contents are laid out, the sizes `wanted` wherever the available area
// of its screen (the task bar and the window's frame taken off) holds them; a side the area
// does not hold is shrunk to it, in both sizes. Never less than the window's layout needs, so
// that nothing in it is cut off. The window is placed in the middle of that area. Sizes are in
// the device-independent pixels of the layout, at any scaling of the screen.
void fit_to_screen(QWidget& window, window_size wanted);

}  // namespace quillmere::ui
