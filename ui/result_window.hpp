#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "core/check_sources.hpp"
#include "core/reconcile/result_row.hpp"
#include "core/reconcile/result_rules.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QUndoStack;

namespace quillmere::ui {

class dialogs;
class result_table_model;
class result_table_view;
class search_field;
struct ui_state;

// The window where the operator reviews one check: the summary, the status filter and the
// account search, the table of the rows, the action panel with the preview of the selected
// row, and the help text. It owns the model that holds the rows and the undo stack of the
// changes the actions make to them; it is a child of the main window and closes with it.
class result_window final : public QWidget {
    Q_OBJECT

  public:
    // A window over `rows` and their `sources`, the `summary` line at its top, asking through
    // `ask`, sized to the screen of `main_window`. Not shown yet.
    result_window(std::shared_ptr<std::vector<result_row>> rows,
                  std::shared_ptr<const check_sources> sources, const QString& summary,
                  dialogs& ask, QWidget* main_window);

    result_table_model& model() const { return *model_; }
    result_table_view& table() const { return *table_; }
    search_field& search() const { return *search_; }
    QLabel& search_status() const { return *search_status_; }
    QUndoStack& steps() const { return *steps_; }
    dialogs& ask() const { return ask_; }

    // Changes final accounts as one step the operator can undo; nothing when there are no
    // changes. The selection and the current row stay where they are.
    void change_final_accounts(const QString& action, std::vector<final_account_change> changes);

    // Runs one action of the window. Whatever it throws is shown over the window as
    // "操作失败：…" and goes no further.
    void run_action(const std::function<void()>& action);

  private:
    void build_bands(const QString& summary);
    void connect_events();
    // The filter box's choice, shown; the selection goes with the rows it held.
    void refresh_table();
    // The first selected row's database account in the preview box and where its accounts came
    // from under it; both empty without a selection.
    void show_selected_row();

    dialogs& ask_;
    result_table_model* model_;
    QUndoStack* steps_;
    result_table_view* table_ = nullptr;
    QComboBox* filter_box_ = nullptr;
    search_field* search_ = nullptr;
    QLabel* search_status_ = nullptr;
    QLineEdit* preview_ = nullptr;
    QLabel* row_source_ = nullptr;
};

// The start button: both lists must be loaded; checks them and shows a fresh result window.
void start_check(ui_state& ui);

// Builds the result window over the rows of the last check in `ui`, replacing any earlier one,
// and shows it.
void open_result_window(ui_state& ui);

}  // namespace quillmere::ui
