#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/accounts/account_origins.hpp"
#include "core/accounts/account_positions.hpp"
#include "core/accounts/load_options.hpp"
#include "core/accounts/packed_accounts.hpp"

namespace quillmere {

// The column a table's accounts were taken from, chosen by its values or by the operator.
struct chosen_column {
    std::size_t index = 0;  // 0-based
    std::string header;     // the header row's text of that column
};

// Spreadsheet numbers with more digits than a spreadsheet keeps (15 significant): an 18-digit
// ID typed as a number has already lost its last digits before we read it.
struct imprecise_numbers {
    std::size_t count = 0;
    std::string first_cell;  // e.g. "B12"
};

// One column of a table as it is offered for choosing another: its header and what it holds.
struct column_offer {
    std::string header;
    std::vector<std::string> first_values;  // its first few non-empty values, as read
};

enum class sheet_kind { worksheet, chart, other };

// One sheet of a workbook, in the order of the workbook's tabs.
struct sheet_offer {
    std::string name;
    sheet_kind kind = sheet_kind::worksheet;
};

// What reading a list noticed that the operator may want to act on.
struct list_hints {
    // The column chosen by its values holds 1, 2, 3 …: row numbers, most likely;
    // and the column most likely meant instead, when another one holds accounts.
    bool row_numbers = false;
    std::optional<std::size_t> meant_column;
    // The column chosen by its header shares that header with these columns, further right.
    std::vector<std::size_t> same_header;
    // The first worksheet gave no account, and this sheet (of account_list::sheets) has data.
    std::optional<std::size_t> sheet_with_data;
};

// The distinct accounts of a list, in first-seen order, with the set that told them apart: the
// database list keeps it for its membership tests rather than building another.
struct distinct_accounts : packed_accounts {
    account_positions positions;  // every position of the list
    account_origins origins;      // where each came from in its file
};

// What reading one list file gives.
struct account_list {
    std::size_t raw_count = 0;            // lines of a text file, data rows of a table
    distinct_accounts accounts;           // distinct cleaned accounts, first-seen order
    std::optional<chosen_column> column;  // tables only
    imprecise_numbers imprecise;          // workbooks only
    std::vector<column_offer> columns;    // tables only: every column, left to right
    std::vector<sheet_offer> sheets;      // workbooks only: every sheet, worksheet or not
    std::size_t sheet = 0;                // the sheet read, in `sheets`
    text_encoding encoding = text_encoding::utf8;
    list_hints hints;
};

}  // namespace quillmere
