#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/accounts/account_list.hpp"
#include "core/accounts/deduplicate.hpp"
#include "core/accounts/load_options.hpp"

namespace quillmere {

// A table read from a CSV file or a worksheet: a header row naming the columns, then data
// rows. Rows may be shorter than the table is wide; missing cells are empty texts.
struct table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// Rows whose cells decide the column.
inline constexpr std::size_t column_sample_rows = 100;

// The 0-based column that holds the accounts: the leftmost of those with the most values
// among the first 100 data rows that clean to a non-empty ASCII identifier ([0-9A-Za-z_-]).
// Header texts play no part. Throws load_error "表格没有列" for a table without columns.
std::size_t detect_column(const table& t);

// One cell as a table reader hands it over.
struct table_cell {
    std::string text;
    bool imprecise_number = false;  // a number with more digits than a spreadsheet keeps
};

// How many non-empty values of each column are offered beside its header, and how many bytes of
// each and of the header: enough to tell a column of names from one of numbers.
inline constexpr std::size_t offered_values = 3;
inline constexpr std::size_t offered_value_bytes = 64;
inline constexpr std::size_t offered_header_bytes = 256;

// Turns a table streamed row by row into an account list while holding only one column:
// the header and the first 100 data rows are kept whole until the column is chosen, after
// which only the chosen column's cells are cleaned and kept (de-duplicated). The list also
// offers every column (header and first values) and says when the column chosen by its values
// looks like row numbers.
class table_collector {
  public:
    // The column is chosen by detect_column's rule, or else as `choice` names it: by position, or
    // by header text (compared as cleaned accounts; the leftmost of several). A header that no
    // column has throws choice_error once the column is chosen; a position past the table's
    // width, from finish.
    explicit table_collector(std::optional<column_choice> choice = std::nullopt)
        : choice_(std::move(choice)) {}

    // `source_row` is the row's 1-based number in the file (CSV line, worksheet row), used
    // in messages and cell names. The first call is the header row. The cells may be moved
    // from: readers clear and reuse the vector for the next row.
    void add_row(std::vector<table_cell>& cells, std::size_t source_row);

    // The same for a worksheet row, by its 1-based row number. A worksheet's header is its row
    // 1 even when that row is empty (and so never handed over): an account in row 2 under an
    // empty row 1 is data, not a header. Readers hand over no empty rows.
    void add_sheet_row(std::vector<table_cell>& cells, std::size_t row_number);

    // At most `rows` accounts are to come, when a reader can tell cheaply
    // (account_deduplicator::expect).
    void expect_rows(std::size_t rows) { accounts_.expect(rows); }
    // Lowers the bound on the cleaned text of the list (account_deduplicator::limit_text).
    void limit_text(std::size_t bytes) { accounts_.limit_text(bytes); }
    // Bounds the memory of the list (account_deduplicator::limit_memory).
    void limit_memory(std::size_t bytes) { accounts_.limit_memory(bytes); }

    // The chosen column, once it is known: readers may skip the work on other cells.
    std::optional<std::size_t> column() const { return column_; }

    // Whether no row held a cell so far: finish would find a table without columns.
    bool empty() const { return width_ == 0; }

    // Chooses the column if fewer than 100 data rows came, and hands over the result.
    // Throws load_error "表格没有列" when no row held a cell.
    account_list finish();

  private:
    void choose_column();
    void take_cell(const table_cell* cell, std::size_t source_row);
    std::size_t chosen_by_header(const std::string& name);
    void offer_columns();
    std::string header_text(std::size_t column) const;

    std::optional<column_choice> choice_;
    std::vector<column_offer> offers_;
    list_hints hints_;
    bool header_seen_ = false;
    std::vector<table_cell> header_;
    std::vector<std::pair<std::vector<table_cell>, std::size_t>> sample_;
    std::size_t width_ = 0;
    std::optional<std::size_t> column_;
    std::size_t raw_count_ = 0;
    imprecise_numbers imprecise_;
    account_deduplicator accounts_;
};

// Spreadsheet name of a cell: column 0, row 12 -> "A12".
std::string cell_name(std::size_t column, std::size_t row);

}  // namespace quillmere
