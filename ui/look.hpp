#pragma once

#include <QColor>
#include <QFont>
#include <QSize>

class QPushButton;
class QWidget;

// Fonts, colours and text-unit sizes shared by the windows.
namespace quillmere::ui {

// "Arial" at `points`. Where Arial is not installed its metric twins stand in, and the
// Chinese fonts of each desktop follow so that Chinese text is never drawn as boxes.
QFont arial(int points, bool bold = false);

// The colour a label or entry draws its text in.
void set_text_colour(QWidget& widget, const QColor& colour);
// The background of an entry or text area.
void set_base_colour(QWidget& widget, const QColor& colour);

// `chars` widths of the digit zero by `lines` line heights of `font`: sizes given in
// characters and lines.
QSize text_units(const QFont& font, int chars, int lines);

// Fixes a button to `chars` × `lines` text units of its own font, plus its frame.
void set_button_size(QPushButton& button, int chars, int lines);

}  // namespace quillmere::ui
