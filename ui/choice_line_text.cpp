#include "ui/choice_line_text.hpp"

#include <QFileInfo>

#include "core/message_text.hpp"
#include "ui/utf8_qstring.hpp"

namespace quillmere::ui {
namespace {

constexpr qsizetype header_characters = 20;
// On the buttons, which share one row: both fit beside each other at the window's smallest.
constexpr qsizetype button_characters = 12;
constexpr qsizetype value_characters = 16;
// A menu of thousands of columns helps no one; the command line reaches every one.
constexpr std::size_t most_columns_listed = 200;

const QString grey = QStringLiteral("#808080");
const QString orange = QStringLiteral("#e06c00");

// Outside text as it may appear in a line: its first `characters` code points, control
// characters escaped.
QString outside(std::string_view text, qsizetype characters) {
    const QString whole = utf8_qstring(text);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < characters && end < whole.size(); ++taken) {
        end += whole.at(end).isHighSurrogate() && end + 1 < whole.size() ? 2 : 1;
    }
    return utf8_qstring(escape_control_characters(whole.left(end).toStdString()));
}

// The same on a button, where & would mark a shortcut key.
QString on_button(const QString& text) {
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString span(const QString& colour, const QString& text) {
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour, text.toHtmlEscaped());
}

QString header_of(const std::vector<column_offer>& columns, std::size_t column) {
    return column < columns.size() ? outside(columns[column].header, header_characters) : QString();
}

QString sheet_name(const std::vector<sheet_offer>& sheets, std::size_t sheet) {
    return sheet < sheets.size() ? outside(sheets[sheet].name, header_characters) : QString();
}

QString file_name(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

list_choice_line::contents line_after_reading(const account_list& list, const list_source& source) {
    list_choice_line::contents line;
    QStringList notes;
    if (list.column) {
        line.column = on_button(QStringLiteral("使用第 %1 列：%2 ▾")
                                    .arg(list.column->index + 1)
                                    .arg(outside(list.column->header, button_characters)));
    }
    if (list.sheets.size() > 1) {
        line.sheet = on_button(QStringLiteral("第 %1 张工作表“%2”，共 %3 张 ▾")
                                   .arg(list.sheet + 1)
                                   .arg(outside(list.sheets[list.sheet].name, button_characters))
                                   .arg(list.sheets.size()));
    }
    if (source.kind == list_source::from::clipboard) {
        notes << span(
            grey, list.column ? pasted_header_text(list.columns) : QStringLiteral("来自剪贴板"));
    }
    if (list.encoding == text_encoding::gb18030) {
        notes << span(grey, QStringLiteral("按 GB18030 编码读取"));
    }
    if (list.imprecise.count > 0) {
        notes << span(orange, QStringLiteral("%1 个数字超过 15 位，末尾数字已被表格程序改为 0"
                                             "（首个：%2）")
                                  .arg(list.imprecise.count)
                                  .arg(outside(list.imprecise.first_cell, header_characters)));
    }
    const list_hints& hints = list.hints;
    if (list.column && !hints.same_header.empty()) {
        QStringList others;
        for (const std::size_t other : hints.same_header) {
            others << QStringLiteral("第 %1 列").arg(other + 1);
        }
        notes << span(orange, QStringLiteral("表头“%1”的列不止一个（还有%2），用的是左边的第 %3 列")
                                  .arg(outside(list.column->header, header_characters),
                                       others.join(QStringLiteral("、")))
                                  .arg(list.column->index + 1));
    }
    if (list.column && hints.row_numbers) {
        const QString taken = QStringLiteral("第 %1 列“%2”是 1、2、3…，像是行号")
                                  .arg(list.column->index + 1)
                                  .arg(outside(list.column->header, header_characters));
        notes << span(orange,
                      hints.meant_column
                          ? taken + QStringLiteral("；账号可能在第 %1 列“%2”，请点上面的列名更换")
                                        .arg(*hints.meant_column + 1)
                                        .arg(header_of(list.columns, *hints.meant_column))
                          : taken + QStringLiteral("，不像账号；请点上面的列名更换"));
    }
    if (const auto other = hints.sheet_with_data) {
        notes << span(orange, QStringLiteral(
                                  "第 %1 张工作表“%2”没有账号，第 %3 张工作表“%4”有数据，请点上面的"
                                  "工作表名更换")
                                  .arg(list.sheet + 1)
                                  .arg(sheet_name(list.sheets, list.sheet))
                                  .arg(*other + 1)
                                  .arg(sheet_name(list.sheets, *other)));
    }
    line.notes = notes.join(QStringLiteral("<br>"));
    return line;
}

list_choice_line::contents line_after_failure(const list_source& source) {
    list_choice_line::contents line;
    const QString file = file_name(source.failed_file);
    if (source.gb18030_offered) {
        line.gb18030 = on_button(QStringLiteral("按 GB18030 编码读取“%1”").arg(file));
        line.notes = span(orange, QStringLiteral("“%1”没有导入：它不是 UTF-8 编码").arg(file));
    } else if (!source.failed_sheets.empty()) {
        line.sheet = on_button(QStringLiteral("选择“%1”的工作表 ▾").arg(file));
        QString note = QStringLiteral("“%1”没有导入：第 %2 张工作表“%3”是空的")
                           .arg(file)
                           .arg(source.failed_sheet + 1)
                           .arg(sheet_name(source.failed_sheets, source.failed_sheet));
        if (const auto other = source.failed_sheet_with_data) {
            note += QStringLiteral("，第 %1 张工作表“%2”有数据")
                        .arg(*other + 1)
                        .arg(sheet_name(source.failed_sheets, *other));
        }
        line.notes = span(orange, note);
    }
    return line;
}

QStringList column_items(const std::vector<column_offer>& columns) {
    QStringList items;
    for (std::size_t c = 0; c < columns.size() && c < most_columns_listed; ++c) {
        QStringList values;
        for (const std::string& value : columns[c].first_values) {
            values << outside(value, value_characters);
        }
        const QString header = outside(columns[c].header, header_characters);
        items << on_button(
            QStringLiteral("第 %1 列%2（%3）")
                .arg(c + 1)
                .arg(header.isEmpty() ? QString() : QStringLiteral("：") + header)
                .arg(values.isEmpty() ? QStringLiteral("空")
                                      : values.join(QStringLiteral("、")) + QStringLiteral("、…")));
    }
    return items;
}

QStringList sheet_items(const std::vector<sheet_offer>& sheets) {
    QStringList items;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        QString item = QStringLiteral("第 %1 张：%2").arg(i + 1).arg(sheet_name(sheets, i));
        if (sheets[i].kind == sheet_kind::chart) item += QStringLiteral("（图表）");
        if (sheets[i].kind == sheet_kind::other) item += QStringLiteral("（不是工作表）");
        items << on_button(item);
    }
    return items;
}

QString pasted_header_text(const std::vector<column_offer>& columns) {
    constexpr std::size_t most_headers = 10;
    QStringList headers;
    for (std::size_t c = 0; c < columns.size() && c < most_headers; ++c) {
        headers << outside(columns[c].header, header_characters);
    }
    if (columns.size() > most_headers) headers << QStringLiteral("…");
    return QStringLiteral("剪贴板第 1 行是表头，没有当作账号：%1")
        .arg(headers.join(QStringLiteral("、")));
}

}  // namespace quillmere::ui
