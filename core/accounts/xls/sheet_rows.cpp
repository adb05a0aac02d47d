#include "core/accounts/xls/sheet_rows.hpp"

#include <algorithm>

#include "core/accounts/cell_text.hpp"

namespace quillmere::xls {
namespace {

class row_builder {
  public:
    row_builder(const sheet_cells& sheet, const workbook_globals& globals)
        : sheet_(sheet), globals_(globals) {}

    bool is_empty(const sheet_cell& cell) const {
        return cell.kind != cell_value::number && string_of(cell).empty();
    }

    table_cell text_of(const sheet_cell& cell) const {
        if (cell.kind != cell_value::number) return {std::string(string_of(cell))};
        const auto& formats = globals_.number_formats;
        return number_cell(cell.number,
                           cell.style < formats.size() ? formats[cell.style] : number_format(),
                           globals_.date1904);
    }

  private:
    std::string_view string_of(const sheet_cell& cell) const {
        return cell.kind == cell_value::shared_string ? globals_.shared_strings[cell.index]
                                                      : sheet_.strings[cell.index];
    }

    const sheet_cells& sheet_;
    const workbook_globals& globals_;
};

}  // namespace

void emit_sheet_rows(sheet_cells& sheet, const workbook_globals& globals, const row_sink& sink) {
    // Writers store cells row by row, but a file written cell by cell in another order is
    // still valid; the stable sort keeps the later of two records for one cell last.
    auto& cells = sheet.cells;
    const auto by_position = [](const sheet_cell& a, const sheet_cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    if (!std::is_sorted(cells.begin(), cells.end(), by_position)) {
        std::stable_sort(cells.begin(), cells.end(), by_position);
    }
    // Every row holds a cell, and a sheet has at most 65,536 rows.
    sink.expect_rows(std::min<std::size_t>(cells.size(), 65536));
    const row_builder builder(sheet, globals);
    // The later of two records for one cell counts.
    const auto superseded = [&](std::size_t i, std::size_t end) {
        return i + 1 < end && cells[i + 1].column == cells[i].column;
    };
    std::vector<table_cell> row;
    for (std::size_t first = 0, end = 0; first < cells.size(); first = end) {
        end = first;
        while (end < cells.size() && cells[end].row == cells[first].row) ++end;
        std::size_t width = 0;
        for (std::size_t i = first; i < end; ++i) {
            if (!superseded(i, end) && !builder.is_empty(cells[i])) width = cells[i].column + 1u;
        }
        if (width == 0) continue;
        const std::optional<std::size_t> only = sink.column();
        row.clear();
        row.resize(width);
        for (std::size_t i = first; i < end; ++i) {
            const sheet_cell& cell = cells[i];
            if (superseded(i, end) || cell.column >= width) continue;
            if (only && *only != cell.column) continue;
            row[cell.column] = builder.text_of(cell);
        }
        sink.add_row(row, cells[first].row + 1u);
    }
}

}  // namespace quillmere::xls
