#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/reconcile/result_row.hpp"

namespace quillmere::ui {

// The result table's rows: the rows of all_rows that the current filter shows, read in place.
// A rebuild replaces the whole list of positions at once.
class result_table_model final : public QAbstractTableModel {
    Q_OBJECT

  public:
    result_table_model(const std::vector<result_row>& all_rows, QObject* parent);

    // Shows the rows of all_rows at `positions`, in that order, instead of what it showed.
    void show_rows(std::vector<std::size_t> positions);

    // The id of the row shown at `table_row`.
    std::size_t id_at(int table_row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const std::vector<result_row>& all_rows_;
    std::vector<std::size_t> positions_;
};

// The result table: whole rows selected, several at once, columns kept to the view's width in
// the proportions of their nominal widths, and a left double click reported.
class result_table_view final : public QTableView {
    Q_OBJECT

  public:
    explicit result_table_view(QWidget* parent = nullptr);

    // The id of the first selected row, the topmost as the table shows it; none if no row is.
    std::optional<std::size_t> first_selected_id() const;

  signals:
    void left_double_clicked();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void fit_columns();
};

}  // namespace quillmere::ui
