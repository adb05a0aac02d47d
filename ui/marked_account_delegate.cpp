#include "ui/marked_account_delegate.hpp"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include "ui/result_table.hpp"

namespace quillmere::ui {
namespace {

const QColor mark_red(QStringLiteral("#d40000"));

// The UTF-16 units of the character at `position`.
int character_length(const QString& text, int position) {
    return text.at(position).isHighSurrogate() ? 2 : 1;
}

QList<QTextLayout::FormatRange> red_bold(const QString& text, const QList<int>& characters) {
    QTextCharFormat format;
    format.setForeground(mark_red);
    format.setFontWeight(QFont::Bold);
    QList<QTextLayout::FormatRange> ranges;
    for (int position : characters) {
        ranges.push_back({position, character_length(text, position), format});
    }
    return ranges;
}

// The colours of the cell's state: a table without the focus draws its selection in the
// inactive ones, whose text colour goes with their own selection colour, not the active one's.
QPalette::ColorGroup colour_group(QStyle::State state) {
    if (!state.testFlag(QStyle::State_Enabled)) return QPalette::Disabled;
    return state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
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
    if (selected) {
        // Red is lost on a selection colour: each mark keeps the row's own colour around it.
        const QBrush ground =
            cell.backgroundBrush.style() != Qt::NoBrush ? cell.backgroundBrush : QBrush(Qt::white);
        for (int position : marks.characters) {
            const qreal left = line.cursorToX(position);
            const qreal right = line.cursorToX(position + character_length(text, position));
            painter->fillRect(
                QRectF(origin.x() + left - 1, origin.y(), right - left + 2, line.height()), ground);
        }
        for (int gap : marks.gaps) {
            painter->fillRect(
                QRectF(origin.x() + line.cursorToX(gap) - 3, origin.y(), 6, line.height()), ground);
        }
    }
    painter->setPen(cell.palette.color(colour_group(cell.state),
                                       selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, origin);
    for (int gap : marks.gaps) {
        const qreal x = origin.x() + line.cursorToX(gap);
        painter->fillRect(QRectF(x - 1, origin.y(), 2, line.height()), mark_red);
    }
    painter->restore();
}

}  // namespace quillmere::ui
