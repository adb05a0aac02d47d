#include "ui/guarded.hpp"

#include "core/message_text.hpp"
#include "ui/dialogs.hpp"

namespace quillmere::ui {

void show_current_exception(dialogs& ask, QWidget* parent, const QString& prefix) {
    ask.show_error(
        parent, QStringLiteral("错误"),
        prefix + QString::fromStdString(escape_control_characters(describe_current_exception())));
}

}  // namespace quillmere::ui
