#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/accounts/table.hpp"
#include "core/accounts/xls/sheet_cells.hpp"
#include "core/accounts/xls/workbook_globals.hpp"

namespace quillmere::xls {

// Where the rows of a worksheet go.
struct row_sink {
    // Each row that has a cell with a non-empty text: its cells, as many as up to the rightmost
    // such cell, and its 1-based row number.
    std::function<void(std::vector<table_cell>& cells, std::size_t source_row)> add_row;
    // When this names a column, the texts of the other cells may be left empty.
    std::function<std::optional<std::size_t>()> column = [] { return std::nullopt; };
    // Told before the first row how many rows may come at the most.
    std::function<void(std::size_t rows)> expect_rows = [](std::size_t) {};
};

// Hands the sheet's rows to the sink in row order; rows without a cell with a non-empty text
// are skipped. The cells handed over are reported as read_stage::cleaning.
void emit_sheet_rows(sheet_cells& sheet, const workbook_globals& globals, const row_sink& sink);

}  // namespace quillmere::xls
