#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QTableView>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/check_sources.hpp"
#include "core/reconcile/result_row.hpp"
#include "core/reconcile/result_rules.hpp"
#include "core/reconcile/status_filter.hpp"

namespace quillmere::ui {

// Where an account cell of a suspected error differs from the account beside it, as positions
// in the cell's text (UTF-16): characters to draw in red bold, and places where a character is
// missing. Only the painting reads it; the cell's text and every copied text stay plain.
struct account_marks {
    QList<int> characters;
    QList<int> gaps;
};

// The model role of account_marks: set for the database and client cells of suspected errors.
constexpr int account_marks_role = Qt::UserRole + 1;

// The result table's rows: those of the check's rows that the current filter shows. The model
// shares the rows and their sources with the state that made them and keeps them for as long as
// it lives: a later check that replaces the state's rows takes nothing from under it. It is the
// one place where the rows change: a change of final accounts reaches the cells it touches and
// leaves the selection and the current row where they are; only a new filter rebuilds the
// table. A suspected error with equally near alternatives carries a small grey mark and their
// list as a tooltip in its 建议说明 cell.
class result_table_model final : public QAbstractTableModel {
    Q_OBJECT

  public:
    result_table_model(std::shared_ptr<std::vector<result_row>> rows,
                       std::shared_ptr<const check_sources> sources, QObject* parent);

    const std::vector<result_row>& rows() const { return *rows_; }
    const check_sources& sources() const { return *sources_; }

    // Shows the rows `filter` lets through, in their order, instead of what it showed.
    void show(status_filter filter);
    status_filter filter() const { return filter_; }

    // The position in rows() of the row shown at `table_row`.
    std::size_t position_at(int table_row) const;
    // The table rows that show the rows at `positions` (ascending), those the filter shows.
    QList<int> table_rows_of(const std::vector<std::size_t>& positions) const;

    // Makes the change (its rows in ascending order, as the rules give them), or takes it back,
    // and updates the cells of the rows it changed. When it throws (out of memory), every row is
    // as it was.
    void make(const std::vector<final_account_change>& changes);
    void take_back(const std::vector<final_account_change>& changes);

    // The first table row after `from` (before it, `backwards`), wrapping around and ending
    // with `from` itself, whose client, database or final account contains `account`. `from`
    // may be -1: the search then starts at the first row (backwards, at the last).
    std::optional<int> find_account(std::string_view account, int from, bool backwards) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    // Tells the views of the final account cells of the rows that `changes` changed.
    void final_accounts_changed(const std::vector<final_account_change>& changes);

    std::shared_ptr<std::vector<result_row>> rows_;
    std::shared_ptr<const check_sources> sources_;
    status_filter filter_;
    std::vector<std::size_t> positions_;
};

// The result table: whole rows selected, several at once, columns kept to the view's width in
// the proportions of their nominal widths, and a left double click reported.
class result_table_view final : public QTableView {
    Q_OBJECT

  public:
    explicit result_table_view(QWidget* parent = nullptr);

    // The first selected row, the topmost as the table shows it; none if no row is.
    std::optional<int> first_selected_row() const;

    // Selects the rows `table_rows` (ascending) and nothing else, the first of them current and
    // scrolled into view; none, when there are none.
    void select_rows(const QList<int>& table_rows);

  signals:
    void left_double_clicked();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void fit_columns();
};

}  // namespace quillmere::ui

Q_DECLARE_METATYPE(quillmere::ui::account_marks)
