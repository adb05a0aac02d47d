#include "ui/final_account_step.hpp"

#include <utility>

namespace quillmere::ui {

final_account_step::final_account_step(const QString& action,
                                       std::vector<final_account_change> changes,
                                       result_table_model& model, result_table_view& table)
    : QUndoCommand(action), changes_(std::move(changes)), model_(model), table_(table) {}

void final_account_step::undo() {
    model_.take_back(changes_);
    select_changed_rows();
}

void final_account_step::redo() {
    if (!taken_) {
        taken_ = true;
        return;
    }
    model_.make(changes_);
    select_changed_rows();
}

void final_account_step::select_changed_rows() {
    std::vector<std::size_t> positions;
    positions.reserve(changes_.size());
    for (const final_account_change& change : changes_) positions.push_back(change.position);
    table_.select_rows(model_.table_rows_of(positions));
}

}  // namespace quillmere::ui
