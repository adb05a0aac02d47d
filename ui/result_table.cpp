#include "ui/result_table.hpp"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <string_view>
#include <utility>

#include "core/reconcile/difference_marks.hpp"
#include "core/reconcile/texts.hpp"
#include "ui/look.hpp"
#include "ui/row_source_note.hpp"
#include "ui/utf8_qstring.hpp"

namespace quillmere::ui {
namespace {

// Pixels, at the table's nominal width, in the order of texts::column_headings.
constexpr std::array<int, 6> column_widths{250, 250, 130, 120, 260, 250};

QString field(const result_row& row, int column) {
    return utf8_qstring(fields_of(row)[static_cast<std::size_t>(column)]);
}

QVariant status_background(row_status status) {
    static const std::array<QBrush, status_looks.size()> brushes = [] {
        std::array<QBrush, status_looks.size()> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = QBrush(QColor(QRgb{status_looks[i].colour}));
        }
        return made;
    }();
    return brushes[status_index(status)];
}

// Code point positions as positions in the UTF-16 `text`.
QList<int> utf16_positions(const QString& text, const std::vector<std::size_t>& code_points) {
    QList<int> positions;
    positions.reserve(static_cast<qsizetype>(code_points.size()));
    std::size_t code_point = 0;
    int unit = 0;
    for (std::size_t wanted : code_points) {
        while (code_point < wanted && unit < text.size()) {
            unit += text.at(unit).isHighSurrogate() && unit + 1 < text.size() ? 2 : 1;
            ++code_point;
        }
        positions.push_back(unit);
    }
    return positions;
}

// The marks of the database (column 0) or client (column 1) cell of a suspected error; nothing
// for every other cell. Worked out for each cell as it is painted, never kept: a million rows
// cost nothing until they are scrolled into view.
QVariant marks_of(const result_row& row, int column) {
    if (column > 1 || row.status != row_status::suspect || row.db_account.empty()) return {};
    const difference_marks marks = mark_differences(row.client_account, row.db_account);
    const text_differences& cell = column == 0 ? marks.b : marks.a;
    const QString text = field(row, column);
    return QVariant::fromValue(
        account_marks{utf16_positions(text, cell.characters), utf16_positions(text, cell.gaps)});
}

// The 建议说明 column, where a proposal with equally near alternatives is marked.
constexpr int note_column = 4;
// The 最终修正号码 column, the only one that changes.
constexpr int final_column = 5;

// A grey equals sign in a grey ring: seen while scrolling, quieter than the row colours.
const QIcon& equal_alternatives_mark() {
    static const QIcon mark = [] {
        constexpr int size = 16;
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(QStringLiteral("#808080")), 1.2));
        painter.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
        painter.drawLine(QPointF(5, 6.5), QPointF(11, 6.5));
        painter.drawLine(QPointF(5, 9.5), QPointF(11, 9.5));
        return QIcon(pixmap);
    }();
    return mark;
}

// Calls `run` with the first and last of each run of consecutive rows in `rows` (ascending).
template <class Run>
void for_each_run(const QList<int>& rows, Run run) {
    for (qsizetype first = 0; first < rows.size();) {
        qsizetype last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
        run(rows[first], rows[last]);
        first = last + 1;
    }
}

using account_searcher = std::boyer_moore_horspool_searcher<std::string_view::const_iterator>;

// Whether the row shows the searched account in its client, database or final account cell.
bool shows_account(const result_row& row, std::size_t length, const account_searcher& search) {
    auto holds = [length, &search](std::string_view text) {
        return text.size() >= length && std::search(text.begin(), text.end(), search) != text.end();
    };
    // A correct row's database account is its client account: one look at it is enough.
    return holds(row.client_account) ||
           (row.status != row_status::correct && holds(row.db_account)) || holds(row.final_account);
}

}  // namespace

result_table_model::result_table_model(std::shared_ptr<std::vector<result_row>> rows,
                                       std::shared_ptr<const check_sources> sources,
                                       QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)), sources_(std::move(sources)) {}

void result_table_model::show(status_filter filter) {
    std::vector<std::size_t> positions = get_filtered_rows(*rows_, filter);
    beginResetModel();
    filter_ = filter;
    positions_ = std::move(positions);
    endResetModel();
}

std::size_t result_table_model::position_at(int table_row) const {
    return positions_[static_cast<std::size_t>(table_row)];
}

QList<int> result_table_model::table_rows_of(const std::vector<std::size_t>& positions) const {
    QList<int> table_rows;
    // The positions shown are ascending: each is found by halving.
    for (std::size_t position : positions) {
        const auto shown = std::lower_bound(positions_.begin(), positions_.end(), position);
        if (shown != positions_.end() && *shown == position) {
            table_rows.push_back(static_cast<int>(shown - positions_.begin()));
        }
    }
    return table_rows;
}

void result_table_model::make(const std::vector<final_account_change>& changes) {
    make_changes(*rows_, changes);
    final_accounts_changed(changes);
}

void result_table_model::take_back(const std::vector<final_account_change>& changes) {
    take_back_changes(*rows_, changes);
    final_accounts_changed(changes);
}

void result_table_model::final_accounts_changed(const std::vector<final_account_change>& changes) {
    std::vector<std::size_t> positions;
    positions.reserve(changes.size());
    for (const final_account_change& change : changes) positions.push_back(change.position);
    const QList<int> table_rows = table_rows_of(positions);
    // One signal for each run of neighbouring rows, not one for each row.
    for_each_run(table_rows, [this](int first, int last) {
        emit dataChanged(index(first, final_column), index(last, final_column), {Qt::DisplayRole});
    });
}

std::optional<int> result_table_model::find_account(std::string_view account, int from,
                                                    bool backwards) const {
    const auto count = static_cast<std::ptrdiff_t>(positions_.size());
    if (count == 0) return std::nullopt;
    // Horspool skips ahead on a mismatch: over a million rows it beats find, which tries every
    // position.
    const account_searcher search(account.begin(), account.end());
    const std::ptrdiff_t step = backwards ? -1 : 1;
    std::ptrdiff_t row = from < 0 ? (backwards ? count - 1 : 0) : (from + step + count) % count;
    for (std::ptrdiff_t visited = 0; visited < count; ++visited) {
        if (shows_account((*rows_)[positions_[static_cast<std::size_t>(row)]], account.size(),
                          search)) {
            return static_cast<int>(row);
        }
        row += step;
        if (row == count) row = 0;
        if (row < 0) row = count - 1;
    }
    return std::nullopt;
}

int result_table_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(positions_.size());
}

int result_table_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(column_widths.size());
}

QVariant result_table_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const result_row& row = (*rows_)[positions_[static_cast<std::size_t>(index.row())]];
    switch (role) {
        case Qt::DisplayRole:
            return field(row, index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        case Qt::BackgroundRole:
            return status_background(row.status);
        case account_marks_role:
            return marks_of(row, index.column());
        case Qt::DecorationRole:
            if (index.column() != note_column || !has_alternatives(*sources_, row.id)) return {};
            return QVariant::fromValue(equal_alternatives_mark());
        case Qt::ToolTipRole: {
            if (index.column() != note_column || !has_alternatives(*sources_, row.id)) return {};
            return alternatives_sentence(source_of(*sources_, row.id));
        }
        default:
            return {};
    }
}

QVariant result_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(column_widths.size())) {
        return {};
    }
    if (role == Qt::DisplayRole)
        return utf8_qstring(texts::column_headings[static_cast<std::size_t>(section)]);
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

std::optional<int> result_table_view::first_selected_row() const {
    if (model() == nullptr || selectionModel() == nullptr) return std::nullopt;
    std::optional<int> top;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (!top || range.top() < *top) top = range.top();
    }
    return top;
}

void result_table_view::select_rows(const QList<int>& table_rows) {
    QItemSelection selection;
    const int last_column = model()->columnCount() - 1;
    for_each_run(table_rows, [&](int first, int last) {
        selection.select(model()->index(first, 0), model()->index(last, last_column));
    });
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (table_rows.isEmpty()) return;
    const QModelIndex current = model()->index(table_rows.front(), 0);
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    scrollTo(current);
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
    const int nominal = std::accumulate(column_widths.begin(), column_widths.end(), 0);
    const int available = viewport()->width();
    int used = 0;
    for (int c = 0; c < static_cast<int>(column_widths.size()); ++c) {
        const bool last = c + 1 == static_cast<int>(column_widths.size());
        const int width = last ? available - used
                               : column_widths[static_cast<std::size_t>(c)] * available / nominal;
        setColumnWidth(c, width);
        used += width;
    }
}

}  // namespace quillmere::ui
