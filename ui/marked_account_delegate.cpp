#include "ui/marked_account_delegate.hpp"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

#include "ui/result_table.hpp"

namespace quillmere::ui {
namespace {

const QColor mark_red(QStringLiteral("#d40000"));

QList<QTextLayout::FormatRange> red_bold(const QString& text, const QList<int>& characters) {
    QTextCharFormat format;
    format.setForeground(mark_red);
    format.setFontWeight(QFont::Bold);
    QList<QTextLayout::FormatRange> ranges;
    for (int position : characters) {
        const int length = text.at(position).isHighSurrogate() ? 2 : 1;
        ranges.push_back({position, length, format});
    }
    return ranges;
}

}  // namespace

void marked_account_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QVariant value = index.data(account_marks_role);
    if (!value.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const auto marks = value.value<account_marks>();

    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QString text = cell.text;

    QTextLayout layout(text, cell.font);
    layout.setFormats(red_bold(text, marks.characters));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = cell.rect.adjusted(margin, 0, -margin, 0);
    if (!line.isValid() || line.naturalTextWidth() > area.width()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const QPointF origin(area.left() + (area.width() - line.naturalTextWidth()) / 2,
                         area.top() + (area.height() - line.height()) / 2);
    painter->save();
    const bool selected = cell.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        cell.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    painter->setPen(
        cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, origin);
    for (int gap : marks.gaps) {
        const qreal x = origin.x() + line.cursorToX(gap);
        painter->fillRect(QRectF(x - 1, origin.y(), 2, line.height()), mark_red);
    }
    painter->restore();
}

}  // namespace quillmere::ui
