#include "ui/row_source_note.hpp"

#include <QStringList>
#include <memory>

#include "core/reconcile/leading_zeros.hpp"

namespace quillmere::ui {

QString alternatives_sentence(const row_source& source) {
    if (source.alternative_count == 0) return {};
    return QStringLiteral("同样接近的数据库号码还有 %1 个：%2")
        .arg(QString::number(source.alternative_count),
             QString::fromStdString(alternatives_text(source)));
}

namespace {

// Where a list's lines are counted: its file, or the text that was pasted.
QString source_name(const std::shared_ptr<const account_origins>& origins, const QString& side) {
    return origins && origins->pasted ? side + QStringLiteral("名单（剪贴板）")
                                      : side + QStringLiteral("文件");
}

}  // namespace

QString row_source_note(const result_row& row, const check_sources& sources) {
    const row_source source = source_of(sources, row.id);
    QStringList lines;
    if (source.client_line != 0) {
        QString line = QStringLiteral("%1第 %2 行")
                           .arg(source_name(sources.client_origins, QStringLiteral("客户")))
                           .arg(source.client_line);
        if (source.occurrences > 1) {
            line += QStringLiteral("（共出现 %1 次）").arg(source.occurrences);
        }
        lines << line;
    }
    if (source.database_line != 0) {
        lines << QStringLiteral("%1第 %2 行")
                     .arg(source_name(sources.database_origins, QStringLiteral("数据库")))
                     .arg(source.database_line);
    }
    if (!source.zero_twin.empty()) {
        lines << QString::fromStdString(zero_twin_note(source.zero_twin));
    }
    if (const QString alternatives = alternatives_sentence(source); !alternatives.isEmpty()) {
        lines << alternatives;
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace quillmere::ui
