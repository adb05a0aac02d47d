#include "ui/list_import.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <utility>

#include "core/accounts/load_accounts.hpp"
#include "core/accounts/pasted_list.hpp"
#include "core/accounts/sheet_choice.hpp"
#include "core/utf8_path.hpp"
#include "ui/choice_line_text.hpp"
#include "ui/dialogs.hpp"
#include "ui/guarded.hpp"
#include "ui/wait_cursor.hpp"

namespace quillmere::ui {

const list_side database_side{QStringLiteral("数据库号码"),    QStringLiteral("database"),
                              &ui_state::database_count_label, &ui_state::database_choices,
                              &ui_state::database_source,      &set_database_list};
const list_side client_side{QStringLiteral("客户提交号码"), QStringLiteral("client"),
                            &ui_state::client_count_label,  &ui_state::client_choices,
                            &ui_state::client_source,       &set_client_list};

namespace {

account_list read(const list_source& source) {
    if (source.kind == list_source::from::clipboard) {
        return read_pasted_list(source.pasted, source.options);
    }
    return load_accounts(path_from_utf8(source.file.toStdString()), source.options);
}

// The line as the side's source says: its list, or the failed file it offers to read.
void show_line(ui_state& ui, const list_side& side, const list_choice_line::contents& line) {
    (ui.*side.choices)->show_contents(line);
}

// Reads `source`, stores its list and reports it; on failure shows why, and what the failed file
// may still be read as.
void read_and_report(ui_state& ui, const list_side& side, list_source source) {
    list_source& current = ui.*side.source;
    const QString prefix = QStringLiteral("导入%1失败：").arg(side.name);
    try {
        QString raw;
        QString unique;
        QString extra;
        list_choice_line::contents line;
        {
            const wait_cursor waiting;
            account_list list = read(source);
            raw = QString::number(list.raw_count);
            unique = QString::number(list.accounts.size());
            if (source.kind == list_source::from::clipboard && list.column) {
                extra += QLatin1Char('\n') + pasted_header_text(list.columns);
            }
            if (list.accounts.empty()) extra += QStringLiteral("\n注意：没有读到任何账号。");
            line = line_after_reading(list, source);
            source.columns = list.columns;
            source.column = list.column ? std::optional(list.column->index) : std::nullopt;
            source.sheets = list.sheets;
            source.sheet = list.sheet;
            source.failed_file.clear();
            source.gb18030_offered = false;
            source.failed_sheets.clear();
            side.store(ui.state, std::move(list));
            current = std::move(source);
            current.shown = line;
            if (!ui.state.database_accounts.empty() && !ui.state.client_accounts.empty()) {
                ui.ahead.start(ui.state);
            }
        }
        (ui.*side.label)
            ->setText(QStringLiteral("%1：原始 %2 条 / 去重后 %3 条").arg(side.name, raw, unique));
        show_line(ui, side, line);
        ui.ask.show_information(ui.main_window, QStringLiteral("成功"),
                                QStringLiteral("%1导入成功。\n原始：%2 条\n去重后：%3 条%4")
                                    .arg(side.name, raw, unique, extra));
    } catch (const not_utf8_error&) {
        show_current_exception(ui.ask, ui.main_window, prefix);
        if (source.kind != list_source::from::file) return;
        current.failed_file = source.file;
        current.gb18030_offered = true;
        current.failed_sheets.clear();
        show_line(ui, side, line_after_failure(current));
    } catch (const empty_first_sheet_error& e) {
        show_current_exception(ui.ask, ui.main_window, prefix);
        current.failed_file = source.file;
        current.gb18030_offered = false;
        current.failed_sheets = e.sheets;
        current.failed_sheet = e.sheet;
        current.failed_sheet_with_data = e.sheet_with_data;
        show_line(ui, side, line_after_failure(current));
    } catch (...) {
        show_current_exception(ui.ask, ui.main_window, prefix);
        // An offer holds for the file it was made for while another choice may still read it:
        // not once another file has failed, nor once GB18030 has failed too.
        const bool offered_file =
            source.kind == list_source::from::file && source.file == current.failed_file;
        if (!current.failed_file.isEmpty() &&
            (!offered_file || source.options.encoding == text_encoding::gb18030)) {
            current.failed_file.clear();
            current.gb18030_offered = false;
            current.failed_sheets.clear();
            show_line(ui, side, current.shown);
        }
    }
}

list_source file_source(const QString& file, load_options options = {}) {
    list_source source;
    source.kind = list_source::from::file;
    source.file = file;
    source.options = std::move(options);
    return source;
}

}  // namespace

void import_file(ui_state& ui, const list_side& side, const QString& file) {
    read_and_report(ui, side, file_source(file));
}

void paste_list(ui_state& ui, const list_side& side) {
    const QString prefix = QStringLiteral("导入%1失败：").arg(side.name);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString text = data != nullptr && data->hasText() ? data->text() : QString();
    if (text.isEmpty()) {
        ui.ask.show_error(
            ui.main_window, QStringLiteral("错误"),
            prefix + QStringLiteral("剪贴板里没有文字（请先在表格或文本里复制号码）"));
        return;
    }
    list_source source;
    source.kind = list_source::from::clipboard;
    // Each UTF-16 unit is a UTF-8 byte at least: a text past the bound in units is past it in
    // bytes, and is refused without being converted.
    if (static_cast<std::size_t>(text.size()) <= max_pasted_bytes) {
        source.pasted = text.toStdString();
    } else {
        source.pasted.assign(max_pasted_bytes + 1, ' ');
    }
    read_and_report(ui, side, std::move(source));
}

void choose_column(ui_state& ui, const list_side& side) {
    const list_source& current = ui.*side.source;
    const list_choice_line& line = *(ui.*side.choices);
    QPushButton* anchor = line.column_button();
    const auto picked =
        ui.ask.choose_item(anchor, line.menu_position(*anchor), column_items(current.columns),
                           current.column ? static_cast<int>(*current.column) : -1);
    if (!picked) return;
    list_source again = current;
    again.options.column = static_cast<std::size_t>(*picked);
    read_and_report(ui, side, std::move(again));
}

void choose_sheet(ui_state& ui, const list_side& side) {
    const list_source& current = ui.*side.source;
    const list_choice_line& line = *(ui.*side.choices);
    QPushButton* anchor = line.sheet_button();
    const bool failed = !current.failed_sheets.empty();
    const auto& sheets = failed ? current.failed_sheets : current.sheets;
    const auto picked = ui.ask.choose_item(
        anchor, line.menu_position(*anchor), sheet_items(sheets),
        static_cast<int>(failed ? current.failed_sheet_with_data.value_or(current.failed_sheet)
                                : current.sheet));
    if (!picked) return;
    // Another sheet has its own columns: they are chosen anew.
    list_source again = failed ? file_source(current.failed_file) : current;
    again.options.column.reset();
    again.options.sheet = static_cast<std::size_t>(*picked);
    read_and_report(ui, side, std::move(again));
}

void read_as_gb18030(ui_state& ui, const list_side& side) {
    const list_source& current = ui.*side.source;
    if (!current.gb18030_offered) return;
    read_and_report(ui, side,
                    file_source(current.failed_file, {.encoding = text_encoding::gb18030}));
}

QString imported_but_empty(const ui_state& ui, const list_side& side) {
    if ((ui.*side.source).kind == list_source::from::nothing) return {};
    return QStringLiteral(
               "\n%1已经导入，但其中没有任何账号；请换一个文件，或换一列、换一张工作表。")
        .arg(side.name);
}

}  // namespace quillmere::ui
