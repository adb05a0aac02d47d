#pragma once

#include <QStyledItemDelegate>

namespace quillmere::ui {

// Paints an account cell that carries account_marks with its marked characters in red bold and
// a red bar where a character is missing; background, selection and focus as any cell, and on
// the selection each mark on a patch of the row's own colour. A cell without marks, or too
// narrow for its whole text, is painted as usual.
class marked_account_delegate final : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace quillmere::ui
