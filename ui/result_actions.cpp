#include "ui/result_actions.hpp"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <optional>
#include <string>

#include "core/output/clipboard_texts.hpp"
#include "core/reconcile/result_rules.hpp"
#include "ui/clipboard_text.hpp"
#include "ui/dialogs.hpp"
#include "ui/result_table.hpp"
#include "ui/result_window.hpp"

namespace quillmere::ui {
namespace {

// Where the row the operator selected first stands in the rows, after a warning if none is.
std::optional<std::size_t> selected_position(result_window& window) {
    const std::optional<int> row = window.table().first_selected_row();
    if (!row) {
        window.ask().show_warning(&window, QStringLiteral("提示"),
                                  QStringLiteral("请先选中一条记录"));
        return std::nullopt;
    }
    return window.model().position_at(*row);
}

// Replaces the clipboard's content with the text `write` makes. With a million rows a text runs
// to a hundred megabytes, so the earlier text is dropped before the new one is made.
template <class Write>
void put_on_clipboard(result_window& window, Write write, const QString& confirmation) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard_text text;
    write(text);
    clipboard->setText(text.take());
    // Let the clipboard take the text before the box below holds the window.
    QCoreApplication::processEvents();
    window.ask().show_information(&window, QStringLiteral("成功"), confirmation);
}

}  // namespace

void apply_suggestions(result_window& window) {
    window.change_final_accounts(QStringLiteral("一键应用建议"),
                                 suggestion_changes(window.model().rows()));
    window.ask().show_information(&window, QStringLiteral("完成"),
                                  QStringLiteral("已把疑似错误项的数据库号码应用到最终修正号码。"));
}

void edit_selected(result_window& window) {
    const std::optional<std::size_t> position = selected_position(window);
    if (!position) return;
    const std::optional<QString> typed = window.ask().ask_text(
        &window, QStringLiteral("手动修改"), QStringLiteral("请输入新的最终修正号码："),
        QString::fromStdString(window.model().rows()[*position].final_account));
    if (!typed) return;
    window.change_final_accounts(
        QStringLiteral("手动修改"),
        input_changes(window.model().rows(), *position, typed->toStdString()));
}

void restore_selected(result_window& window) {
    const std::optional<std::size_t> position = selected_position(window);
    if (!position) return;
    window.change_final_accounts(QStringLiteral("恢复默认修正值"),
                                 restore_changes(window.model().rows(), *position));
}

void copy_all_final(result_window& window) {
    put_on_clipboard(
        window, [&](text_sink& out) { write_all_final_text(window.model().rows(), out); },
        QStringLiteral("全部可用的最终修正号码已复制到剪贴板。"));
}

void copy_problem_records(result_window& window) {
    put_on_clipboard(
        window, [&](text_sink& out) { write_problem_records_text(window.model().rows(), out); },
        QStringLiteral("疑似错误/数据库无此账户记录已复制到剪贴板。"));
}

void copy_current_view(result_window& window) {
    put_on_clipboard(
        window,
        [&](text_sink& out) {
            write_current_view_text(window.model().rows(), window.model().filter(), out);
        },
        QStringLiteral("当前筛选结果已复制到剪贴板。"));
}

}  // namespace quillmere::ui
