#include "ui/look.hpp"

#include <QFontMetrics>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>

namespace quillmere::ui {

QFont arial(int points, bool bold) {
    QFont font;
    // The first installed family draws; the rest supply the glyphs it lacks.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("Microsoft YaHei"),
                      QStringLiteral("PingFang SC"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

void set_text_colour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

void set_base_colour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, colour);
    widget.setPalette(palette);
}

QSize text_units(const QFont& font, int chars, int lines) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(QLatin1Char('0')) * chars, metrics.lineSpacing() * lines};
}

void set_button_size(QPushButton& button, int chars, int lines) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QSize contents = text_units(button.font(), chars, lines);
    button.setFixedSize(
        button.style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, &button));
}

}  // namespace quillmere::ui
