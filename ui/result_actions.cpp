#include "ui/result_actions.hpp"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <string>

#include "core/output/clipboard_texts.hpp"
#include "core/reconcile/result_rules.hpp"
#include "ui/clipboard_text.hpp"
#include "ui/dialogs.hpp"
#include "ui/result_window.hpp"

namespace quillmere::ui {
namespace {

// The row the operator selected first, after a warning if none is; null when there is none
// or it matches no row.
result_row* selected_row(ui_state& ui) {
    const std::optional<std::size_t> id = ui.result_table->first_selected_id();
    if (!id) {
        ui.ask.show_warning(ui.result_window, QStringLiteral("提示"),
                            QStringLiteral("请先选中一条记录"));
        return nullptr;
    }
    return find_row_by_id(*ui.state.all_rows, *id);
}

// Replaces the clipboard's content with the text `write` makes. With a million rows a text runs
// to a hundred megabytes, so the earlier text is dropped before the new one is made.
template <class Write>
void put_on_clipboard(ui_state& ui, Write write, const QString& confirmation) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard_text text;
    write(text);
    clipboard->setText(text.take());
    // Let the clipboard take the text before the box below holds the window.
    QCoreApplication::processEvents();
    ui.ask.show_information(ui.result_window, QStringLiteral("成功"), confirmation);
}

}  // namespace

void apply_suggestions(ui_state& ui) {
    quillmere::apply_suggestions(*ui.state.all_rows);
    refresh_table(ui);
    ui.ask.show_information(ui.result_window, QStringLiteral("完成"),
                            QStringLiteral("已把疑似错误项的数据库号码应用到最终修正号码。"));
}

void edit_selected(ui_state& ui) {
    result_row* row = selected_row(ui);
    if (row == nullptr) return;
    const std::optional<QString> typed = ui.ask.ask_text(
        ui.result_window, QStringLiteral("手动修改"), QStringLiteral("请输入新的最终修正号码："),
        QString::fromStdString(row->final_account));
    if (!typed) return;
    set_final_account_from_input(*row, typed->toStdString());
    refresh_table(ui);
}

void restore_selected(ui_state& ui) {
    result_row* row = selected_row(ui);
    if (row == nullptr) return;
    restore_final_account(*row);
    refresh_table(ui);
}

void copy_all_final(ui_state& ui) {
    put_on_clipboard(
        ui, [&](text_sink& out) { write_all_final_text(*ui.state.all_rows, out); },
        QStringLiteral("全部可用的最终修正号码已复制到剪贴板。"));
}

void copy_problem_records(ui_state& ui) {
    put_on_clipboard(
        ui, [&](text_sink& out) { write_problem_records_text(*ui.state.all_rows, out); },
        QStringLiteral("疑似错误/数据库无此账户记录已复制到剪贴板。"));
}

void copy_current_view(ui_state& ui) {
    put_on_clipboard(
        ui,
        [&](text_sink& out) {
            write_current_view_text(*ui.state.all_rows, chosen_filter(ui), out);
        },
        QStringLiteral("当前筛选结果已复制到剪贴板。"));
}

}  // namespace quillmere::ui
