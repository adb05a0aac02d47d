#include "ui/find_account.hpp"

#include "core/accounts/normalize_account.hpp"

namespace quillmere::ui {

void find_account(ui_state& ui, bool backwards) {
    const std::string typed = ui.search->text().toStdString();
    const std::string account = normalize_account(typed);
    if (account.empty()) return;

    const auto* table = static_cast<const result_table_model*>(ui.result_table->model());
    const QModelIndex current = ui.result_table->currentIndex();
    const std::optional<int> found =
        table->find_account(account, current.isValid() ? current.row() : -1, backwards);
    ui.search->show_found(found.has_value());
    ui.search_status_label->setText(found ? QString() : QStringLiteral("未找到"));
    if (!found) return;

    const QModelIndex match = table->index(*found, 0);
    ui.result_table->selectionModel()->setCurrentIndex(
        match, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ui.result_table->scrollTo(match);
}

}  // namespace quillmere::ui
