#pragma once

#include <QString>
#include <QUndoCommand>
#include <vector>

#include "core/reconcile/result_rules.hpp"
#include "ui/result_table.hpp"

namespace quillmere::ui {

// One action's change of final accounts as a step of the result window's undo stack. Undone
// or made again, it changes the rows through the model and selects the rows it changed (those
// the filter shows), so the operator sees at once what came back.
class final_account_step final : public QUndoCommand {
  public:
    // The change must be made already: the stack's first redo, when it takes the step, leaves
    // the rows as they are. `action` names the step in the undo and redo buttons' tooltips.
    final_account_step(const QString& action, std::vector<final_account_change> changes,
                       result_table_model& model, result_table_view& table);

    const std::vector<final_account_change>& changes() const { return changes_; }

    void undo() override;
    void redo() override;

  private:
    void select_changed_rows();

    std::vector<final_account_change> changes_;
    result_table_model& model_;
    result_table_view& table_;
    bool taken_ = false;  // by the stack, whose first redo finds the change made
};

}  // namespace quillmere::ui
