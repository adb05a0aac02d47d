#include "ui/column_note.hpp"

#include "core/message_text.hpp"
#include "ui/utf8_qstring.hpp"

namespace quillmere::ui {
namespace {

constexpr qsizetype header_characters = 20;

// Outside text as it may appear in the note: control characters escaped, markup inert.
QString quoted(std::string_view text) {
    return QString::fromStdString(escape_control_characters(text)).toHtmlEscaped();
}

// The first `characters` code points of the UTF-8 `text`.
std::string first_characters(const std::string& text, qsizetype characters) {
    const QString whole = utf8_qstring(text);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < characters && end < whole.size(); ++taken) {
        end += whole.at(end).isHighSurrogate() && end + 1 < whole.size() ? 2 : 1;
    }
    return whole.left(end).toStdString();
}

}  // namespace

QString column_note(const account_list& list) {
    if (!list.column) return {};
    QString note = QStringLiteral("<span style=\"color:#808080\">使用第 %1 列：%2</span>")
                       .arg(QString::number(list.column->index + 1),
                            quoted(first_characters(list.column->header, header_characters)));
    if (list.imprecise.count > 0) {
        note += QStringLiteral(
                    "<span style=\"color:#e06c00\">，其中 %1 个数字超过 15 位，"
                    "末尾数字已被表格程序改为 0（首个：%2）</span>")
                    .arg(QString::number(list.imprecise.count), quoted(list.imprecise.first_cell));
    }
    return note;
}

}  // namespace quillmere::ui
