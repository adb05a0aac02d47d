#include "ui/result_table.hpp"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QString>
#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

#include "core/reconcile/texts.hpp"
#include "ui/look.hpp"

namespace quillmere::ui {
namespace {

struct column {
    const char16_t* heading;
    int width;  // pixels, at the table's nominal width
};

constexpr std::array<column, 6> columns{{{u"数据库号码", 250},
                                         {u"客户提交号码", 250},
                                         {u"核对状态", 130},
                                         {u"错误类型", 120},
                                         {u"建议说明", 260},
                                         {u"最终修正号码", 250}}};

QString field(const result_row& row, int column) {
    std::string_view text;
    switch (column) {
        case 0:
            text = row.db_account;
            break;
        case 1:
            text = row.client_account;
            break;
        case 2:
            text = row.status;
            break;
        case 3:
            text = row.error_type;
            break;
        case 4:
            text = row.suggestion_note;
            break;
        default:
            text = row.final_account;
            break;
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Light green, light yellow and light red for the three statuses.
QVariant status_background(std::string_view status) {
    static const QBrush correct(QColor(QStringLiteral("#d9f7d9")));
    static const QBrush suspect(QColor(QStringLiteral("#fff4cc")));
    static const QBrush missing(QColor(QStringLiteral("#ffd6d6")));
    if (status == texts::status_correct) return correct;
    if (status == texts::status_suspect) return suspect;
    if (status == texts::status_missing) return missing;
    return {};
}

}  // namespace

result_table_model::result_table_model(const std::vector<result_row>& all_rows, QObject* parent)
    : QAbstractTableModel(parent), all_rows_(all_rows) {}

void result_table_model::show_rows(std::vector<std::size_t> positions) {
    beginResetModel();
    positions_ = std::move(positions);
    endResetModel();
}

std::size_t result_table_model::id_at(int table_row) const {
    return all_rows_[positions_[static_cast<std::size_t>(table_row)]].id;
}

int result_table_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(positions_.size());
}

int result_table_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
}

QVariant result_table_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const result_row& row = all_rows_[positions_[static_cast<std::size_t>(index.row())]];
    switch (role) {
        case Qt::DisplayRole:
            return field(row, index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        case Qt::BackgroundRole:
            return status_background(row.status);
        default:
            return {};
    }
}

QVariant result_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns.size())) {
        return {};
    }
    if (role == Qt::DisplayRole) return QString::fromUtf16(columns[section].heading);
    return {};
}

result_table_view::result_table_view(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    // Fixed row heights keep a million-row table as quick as a short one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFont(arial(10, true));
}

std::optional<std::size_t> result_table_view::first_selected_id() const {
    const auto* table = static_cast<const result_table_model*>(model());
    if (table == nullptr || selectionModel() == nullptr) return std::nullopt;
    std::optional<int> top;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (!top || range.top() < *top) top = range.top();
    }
    if (!top) return std::nullopt;
    return table->id_at(*top);
}

void result_table_view::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fit_columns();
}

void result_table_view::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit left_double_clicked();
}

void result_table_view::fit_columns() {
    const int nominal = std::accumulate(columns.begin(), columns.end(), 0,
                                        [](int sum, const column& c) { return sum + c.width; });
    const int available = viewport()->width();
    int used = 0;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const bool last = c + 1 == static_cast<int>(columns.size());
        const int width = last ? available - used : columns[c].width * available / nominal;
        setColumnWidth(c, width);
        used += width;
    }
}

}  // namespace quillmere::ui
