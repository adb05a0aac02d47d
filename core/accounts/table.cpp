#include "core/accounts/table.hpp"

#include <algorithm>

#include "core/accounts/load_error.hpp"
#include "core/accounts/normalize_account.hpp"

namespace quillmere {
namespace {

bool is_identifier(const std::string& raw) {
    const std::string account = normalize_account(raw);
    return !account.empty() && std::all_of(account.begin(), account.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
               c == '_' || c == '-';
    });
}

template <class Rows, class CellText>
std::size_t best_column(std::size_t width, const Rows& rows, CellText cell_text) {
    if (width == 0) throw load_error("表格没有列");
    std::vector<long> scores(width, 0);
    const std::size_t sample = std::min(rows.size(), column_sample_rows);
    for (std::size_t r = 0; r < sample; ++r) {
        for (std::size_t c = 0; c < width; ++c) {
            const std::string* text = cell_text(rows[r], c);
            if (text != nullptr && is_identifier(*text)) ++scores[c];
        }
    }
    long best_score = -1;
    std::size_t best = 0;
    for (std::size_t c = 0; c < width; ++c) {
        if (scores[c] > best_score) {
            best_score = scores[c];
            best = c;
        }
    }
    return best;
}

}  // namespace

std::size_t detect_column(const table& t) {
    std::size_t width = t.header.size();
    for (const auto& row : t.rows) width = std::max(width, row.size());
    return best_column(width, t.rows, [](const std::vector<std::string>& row, std::size_t c) {
        return c < row.size() ? &row[c] : nullptr;
    });
}

std::string cell_name(std::size_t column, std::size_t row) {
    std::string letters;
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return letters + std::to_string(row);
}

void table_collector::add_row(std::vector<table_cell>& cells, std::size_t source_row) {
    width_ = std::max(width_, cells.size());
    if (!header_seen_) {
        header_seen_ = true;
        header_ = std::move(cells);
        return;
    }
    ++raw_count_;
    if (column_) {
        take_cell(*column_ < cells.size() ? &cells[*column_] : nullptr, source_row);
        return;
    }
    sample_.emplace_back(std::move(cells), source_row);
    if (sample_.size() == column_sample_rows) choose_column();
}

void table_collector::add_sheet_row(std::vector<table_cell>& cells, std::size_t row_number) {
    if (row_number > 1) header_seen_ = true;
    add_row(cells, row_number);
}

void table_collector::take_cell(const table_cell* cell, std::size_t source_row) {
    if (cell == nullptr) {
        accounts_.add(std::string_view(), source_row);
        return;
    }
    if (cell->imprecise_number) {
        if (imprecise_.count++ == 0) imprecise_.first_cell = cell_name(*column_, source_row);
    }
    accounts_.add(cell->text, source_row);
}

void table_collector::choose_column() {
    column_ =
        best_column(width_, sample_,
                    [](const std::pair<std::vector<table_cell>, std::size_t>& row, std::size_t c) {
                        return c < row.first.size() ? &row.first[c].text : nullptr;
                    });
    for (const auto& [cells, source_row] : sample_) {
        take_cell(*column_ < cells.size() ? &cells[*column_] : nullptr, source_row);
    }
    sample_.clear();
    sample_.shrink_to_fit();
}

account_list table_collector::finish() {
    if (!column_) choose_column();
    account_list list;
    list.raw_count = raw_count_;
    list.accounts = accounts_.take_accounts();
    list.column = chosen_column{*column_, *column_ < header_.size() ? header_[*column_].text : ""};
    list.imprecise = imprecise_;
    return list;
}

}  // namespace quillmere
