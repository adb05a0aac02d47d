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

// Per column, how many of the first 100 rows hold an identifier (detect_column's score).
template <class Rows, class CellText>
std::vector<long> column_scores(std::size_t width, const Rows& rows, CellText cell_text) {
    if (width == 0) throw load_error("表格没有列");
    std::vector<long> scores(width, 0);
    const std::size_t sample = std::min(rows.size(), column_sample_rows);
    for (std::size_t r = 0; r < sample; ++r) {
        for (std::size_t c = 0; c < width; ++c) {
            const std::string* text = cell_text(rows[r], c);
            if (text != nullptr && is_identifier(*text)) ++scores[c];
        }
    }
    return scores;
}

// The leftmost column of the highest score, among those `allowed`; nothing when none is.
template <class Allowed>
std::optional<std::size_t> best_of(const std::vector<long>& scores, Allowed allowed) {
    long best_score = -1;
    std::optional<std::size_t> best;
    for (std::size_t c = 0; c < scores.size(); ++c) {
        if (allowed(c) && scores[c] > best_score) {
            best_score = scores[c];
            best = c;
        }
    }
    return best;
}

// Whether the texts are 1, 2, 3 … as a column of row numbers is: three at least. Accounts
// that happen to follow each other (5968828, 5968829 …) do not start at 1.
bool counts_rows(const std::vector<const std::string*>& texts) {
    if (texts.size() < 3) return false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == nullptr || normalize_account(*texts[i]) != std::to_string(i + 1)) {
            return false;
        }
    }
    return true;
}

// At most `bytes` bytes of UTF-8 `text`, cut before a character rather than inside one.
std::string cut_to(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return std::string(text);
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "…";
}

// "第 1 列“序号”、第 2 列“姓名”": the columns a choice could have named.
std::string listed_columns(const std::vector<column_offer>& columns) {
    constexpr std::size_t most_listed = 30;
    std::string text = "表格共 " + std::to_string(columns.size()) + " 列：";
    for (std::size_t c = 0; c < columns.size() && c < most_listed; ++c) {
        if (c > 0) text += "、";
        text += "第 " + std::to_string(c + 1) + " 列“" + cut_to(columns[c].header, 60) + "”";
    }
    if (columns.size() > most_listed) text += "等";
    return text;
}

}  // namespace

std::size_t detect_column(const table& t) {
    std::size_t width = t.header.size();
    for (const auto& row : t.rows) width = std::max(width, row.size());
    const auto scores =
        column_scores(width, t.rows, [](const std::vector<std::string>& row, std::size_t c) {
            return c < row.size() ? &row[c] : nullptr;
        });
    return *best_of(scores, [](std::size_t) { return true; });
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

std::string table_collector::header_text(std::size_t column) const {
    return column < header_.size() ? header_[column].text : std::string();
}

void table_collector::offer_columns() {
    for (std::size_t c = offers_.size(); c < width_; ++c) {
        column_offer offer{cut_to(header_text(c), offered_header_bytes), {}};
        for (const auto& [cells, source_row] : sample_) {
            if (offer.first_values.size() == offered_values) break;
            if (c < cells.size() && !cells[c].text.empty()) {
                offer.first_values.push_back(cut_to(cells[c].text, offered_value_bytes));
            }
        }
        offers_.push_back(std::move(offer));
    }
}

std::size_t table_collector::chosen_by_header(const std::string& name) {
    const std::string wanted = normalize_account(name);
    std::vector<std::size_t> matches;
    for (std::size_t c = 0; c < header_.size() && !wanted.empty(); ++c) {
        if (normalize_account(header_[c].text) == wanted) matches.push_back(c);
    }
    if (matches.empty()) {
        throw choice_error("没有表头为“" + name + "”的列；" + listed_columns(offers_));
    }
    hints_.same_header.assign(matches.begin() + 1, matches.end());
    return matches.front();
}

void table_collector::choose_column() {
    const auto text = [](const std::pair<std::vector<table_cell>, std::size_t>& row,
                         std::size_t c) {
        return c < row.first.size() ? &row.first[c].text : nullptr;
    };
    const std::vector<long> scores = column_scores(width_, sample_, text);
    offer_columns();
    if (!choice_) {
        column_ = best_of(scores, [](std::size_t) { return true; });
        const auto counts = [&](std::size_t c) {
            std::vector<const std::string*> values;
            for (const auto& row : sample_) values.push_back(text(row, c));
            return counts_rows(values);
        };
        // A table of one column has nothing else to offer.
        if (width_ > 1 && counts(*column_)) {
            hints_.row_numbers = true;
            const auto meant = best_of(scores, [&](std::size_t c) { return !counts(c); });
            if (meant && scores[*meant] > 0) hints_.meant_column = meant;
        }
    } else if (const auto* position = std::get_if<std::size_t>(&*choice_)) {
        column_ = *position;
    } else {
        column_ = chosen_by_header(std::get<std::string>(*choice_));
    }
    for (const auto& [cells, source_row] : sample_) {
        take_cell(*column_ < cells.size() ? &cells[*column_] : nullptr, source_row);
    }
    sample_.clear();
    sample_.shrink_to_fit();
}

account_list table_collector::finish() {
    if (!column_) choose_column();
    offer_columns();
    if (*column_ >= width_) {
        throw choice_error("没有第 " + std::to_string(*column_ + 1) + " 列；" +
                           listed_columns(offers_));
    }
    account_list list;
    list.raw_count = raw_count_;
    list.accounts = accounts_.take_accounts();
    list.column = chosen_column{*column_, header_text(*column_)};
    list.imprecise = imprecise_;
    list.columns = std::move(offers_);
    list.hints = std::move(hints_);
    return list;
}

}  // namespace quillmere
