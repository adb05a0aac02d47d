/*
 * Builds a new credit label on each call, without a parent, so the window that places it becomes
 * its owner.
 */
#include "ui/brand.hpp"

#include <QLabel>

#include "ui/look.hpp"

namespace quillmere::ui {

QLabel* new_credit_footer() {
    auto* footer = new QLabel(QStringLiteral("Quillmere 账号核对工具 · Quillmere 开发组制作"));
    footer->setObjectName(QStringLiteral("footer"));
    footer->setFont(arial(11, true));
    set_text_colour(*footer, QColor(QStringLiteral("#1a9b3f")));
    return footer;
}

}  // namespace quillmere::ui
