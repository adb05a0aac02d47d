#include "core/output/clipboard_texts.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/accounts/normalize_account.hpp"
#include "core/reconcile/texts.hpp"
#include "core/support/parallel.hpp"

namespace quillmere {
namespace {

// One line per row that `select` takes, each made of the pieces `pieces(row)` gives, joined by
// line feeds with none after the last. The size goes first: a million rows make a hundred
// megabytes, which should be allocated once. Ten million rows take a while to write out one
// piece at a time: blocks of rows are written on every core, a few at a time, and handed over
// in order.
template <class Select, class Pieces>
void join_lines(const std::vector<result_row>& rows, Select select, Pieces pieces, text_sink& out) {
    const std::size_t threads = worker_count(0);
    constexpr std::size_t block_rows = std::size_t{1} << 14;
    const std::size_t blocks = (rows.size() + block_rows - 1) / block_rows;
    // Each block's bytes, with a line feed after each of its lines.
    std::vector<std::size_t> sizes(blocks);
    for_slices(blocks, threads, 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t b = begin; b < end; ++b) {
            std::size_t size = 0;
            for (std::size_t r = b * block_rows; r < std::min(rows.size(), (b + 1) * block_rows);
                 ++r) {
                if (!select(rows[r])) continue;
                for (std::string_view piece : pieces(rows[r])) size += piece.size();
                ++size;
            }
            sizes[b] = size;
        }
    });
    std::size_t total = 0;
    for (std::size_t size : sizes) total += size;
    out.begin(total == 0 ? 0 : total - 1);
    std::vector<std::string> texts(threads);
    bool first_line = true;
    for (std::size_t wave = 0; wave < blocks; wave += threads) {
        const std::size_t count = std::min(threads, blocks - wave);
        for_slices(count, threads, 1, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const std::size_t b = wave + i;
                std::string& text = texts[i];
                text.clear();
                text.reserve(sizes[b]);
                for (std::size_t r = b * block_rows;
                     r < std::min(rows.size(), (b + 1) * block_rows); ++r) {
                    if (!select(rows[r])) continue;
                    for (std::string_view piece : pieces(rows[r])) text.append(piece);
                    text.push_back('\n');
                }
            }
        });
        for (std::size_t i = 0; i < count; ++i) {
            std::string_view text = texts[i];
            if (text.empty()) continue;
            // The line feed that ends the block goes before the next line, if one comes.
            if (!first_line) out.append("\n");
            first_line = false;
            out.append(text.substr(0, text.size() - 1));
        }
    }
}

}  // namespace

void write_all_final_text(const std::vector<result_row>& all_rows, text_sink& out) {
    join_lines(
        all_rows, [](const result_row& row) { return !is_blank_account_text(row.final_account); },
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
        all_rows,
        [](const result_row& row) {
            return row.status == row_status::suspect || row.status == row_status::missing;
        },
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
        all_rows, [filter](const result_row& row) { return filter.shows(row.status); },
        [](const result_row& row) {
            const auto fields = fields_of(row);
            return std::array<std::string_view, 11>{fields[0], "\t", fields[1], "\t",
                                                    fields[2], "\t", fields[3], "\t",
                                                    fields[4], "\t", fields[5]};
        },
        out);
}

}  // namespace quillmere
