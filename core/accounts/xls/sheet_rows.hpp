#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/accounts/table.hpp"
#include "core/accounts/xls/sheet_cells.hpp"
#include "core/accounts/xls/workbook_globals.hpp"

namespace quillmere::xls {

using row_handler = std::function<void(std::vector<table_cell>& cells, std::size_t source_row)>;
using column_query = std::function<std::optional<std::size_t>()>;

// Hands the sheet's rows to on_row in row order, each as wide as its rightmost cell with a
// non-empty text, with its 1-based row number. Rows without such a cell are skipped. When
// `needed_column` (if given) names a column, the texts of the other cells are left empty.
void emit_sheet_rows(sheet_cells& sheet, const workbook_globals& globals, const row_handler& on_row,
                     const column_query& needed_column);

}  // namespace quillmere::xls
