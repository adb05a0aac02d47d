#include "ui/find_account.hpp"

#include <QLabel>

#include "core/accounts/normalize_account.hpp"
#include "ui/result_table.hpp"
#include "ui/result_window.hpp"
#include "ui/search_field.hpp"

namespace quillmere::ui {

void find_account(result_window& window, bool backwards) {
    const std::string typed = window.search().text().toStdString();
    const std::string account = normalize_account(typed);
    if (account.empty()) return;

    result_table_view& table = window.table();
    const QModelIndex current = table.currentIndex();
    const std::optional<int> found =
        window.model().find_account(account, current.isValid() ? current.row() : -1, backwards);
    window.search().show_found(found.has_value());
    window.search_status().setText(found ? QString() : QStringLiteral("未找到"));
    if (!found) return;

    const QModelIndex match = window.model().index(*found, 0);
    table.selectionModel()->setCurrentIndex(
        match, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table.scrollTo(match);
}

}  // namespace quillmere::ui
