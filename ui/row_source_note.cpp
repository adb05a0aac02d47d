#include "ui/row_source_note.hpp"

#include <QStringList>

namespace quillmere::ui {

QString alternatives_sentence(const row_source& source) {
    if (source.alternative_count == 0) return {};
    return QStringLiteral("同样接近的数据库号码还有 %1 个：%2")
        .arg(QString::number(source.alternative_count),
             QString::fromStdString(alternatives_text(source)));
}

QString row_source_note(const result_row& row, const check_sources& sources) {
    const row_source source = source_of(sources, row.id);
    QStringList lines;
    if (source.client_line != 0) {
        QString line = QStringLiteral("客户文件第 %1 行").arg(source.client_line);
        if (source.occurrences > 1) {
            line += QStringLiteral("（共出现 %1 次）").arg(source.occurrences);
        }
        lines << line;
    }
    if (source.database_line != 0) {
        lines << QStringLiteral("数据库文件第 %1 行").arg(source.database_line);
    }
    if (const QString alternatives = alternatives_sentence(source); !alternatives.isEmpty()) {
        lines << alternatives;
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace quillmere::ui
