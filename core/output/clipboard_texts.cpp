#include "core/output/clipboard_texts.hpp"

#include <array>
#include <string>

#include "core/accounts/normalize_account.hpp"
#include "core/reconcile/texts.hpp"
#include "core/support/huge_pages.hpp"

namespace quillmere {
namespace {

// One line per row, each made of the pieces `pieces(row)` gives, joined by line feeds with none
// after the last. The size goes first: a million rows make a hundred megabytes, which should
// be allocated once.
template <class Pieces>
void join_lines(const std::vector<const result_row*>& rows, Pieces pieces, text_sink& out) {
    std::size_t size = 0;
    for (const result_row* row : rows) {
        for (std::string_view piece : pieces(*row)) size += piece.size();
        ++size;
    }
    out.begin(rows.empty() ? 0 : size - 1);
    for (const result_row* row : rows) {
        if (row != rows.front()) out.append("\n");
        for (std::string_view piece : pieces(*row)) out.append(piece);
    }
}

template <class Select>
std::vector<const result_row*> rows_where(const std::vector<result_row>& all_rows, Select select) {
    std::vector<const result_row*> rows;
    for (const result_row& row : all_rows) {
        if (select(row)) rows.push_back(&row);
    }
    return rows;
}

}  // namespace

void write_all_final_text(const std::vector<result_row>& all_rows, text_sink& out) {
    join_lines(
        rows_where(all_rows,
                   [](const result_row& row) { return !is_blank_account_text(row.final_account); }),
        [](const result_row& row) { return std::array{std::string_view(row.final_account)}; }, out);
}

void write_problem_records_text(const std::vector<result_row>& all_rows, text_sink& out) {
    // "数据库号码: ", "\t客户提交号码: ", …: each field after its column heading.
    static const std::array<std::string, 6> labels = [] {
        std::array<std::string, 6> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = (i == 0 ? "" : "\t") + std::string(texts::column_headings[i]) + ": ";
        }
        return made;
    }();
    join_lines(
        rows_where(all_rows,
                   [](const result_row& row) {
                       return row.status == row_status::suspect ||
                              row.status == row_status::missing;
                   }),
        [](const result_row& row) {
            const auto fields = fields_of(row);
            return std::array<std::string_view, 12>{labels[0], fields[0], labels[1], fields[1],
                                                    labels[2], fields[2], labels[3], fields[3],
                                                    labels[4], fields[4], labels[5], fields[5]};
        },
        out);
}

void write_current_view_text(const std::vector<result_row>& all_rows, status_filter filter,
                             text_sink& out) {
    join_lines(
        rows_where(all_rows, [filter](const result_row& row) { return filter.shows(row.status); }),
        [](const result_row& row) {
            const auto fields = fields_of(row);
            return std::array<std::string_view, 11>{fields[0], "\t", fields[1], "\t",
                                                    fields[2], "\t", fields[3], "\t",
                                                    fields[4], "\t", fields[5]};
        },
        out);
}

}  // namespace quillmere
