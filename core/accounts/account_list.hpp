#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/accounts/account_origins.hpp"
#include "core/accounts/account_positions.hpp"
#include "core/accounts/packed_accounts.hpp"

namespace quillmere {

// The column a table's accounts were taken from, chosen automatically.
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
};

}  // namespace quillmere
