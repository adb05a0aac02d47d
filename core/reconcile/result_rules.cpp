#include "core/reconcile/result_rules.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "core/accounts/normalize_account.hpp"
#include "core/huge_pages.hpp"
#include "core/reconcile/texts.hpp"

namespace quillmere {
namespace {

std::size_t count_status(const std::vector<result_row>& rows, row_status status) {
    return static_cast<std::size_t>(std::count_if(
        rows.begin(), rows.end(), [&](const result_row& r) { return r.status == status; }));
}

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

class string_sink final : public text_sink {
  public:
    void begin(std::size_t total_bytes) override {
        text.reserve(total_bytes);
        advise_huge_pages(text.data(), total_bytes);
    }
    void append(std::string_view piece) override { text.append(piece); }

    std::string text;
};

template <class Write>
std::string as_string(Write write) {
    string_sink sink;
    write(sink);
    return std::move(sink.text);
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

std::vector<std::size_t> get_filtered_rows(const std::vector<result_row>& all_rows,
                                           status_filter filter) {
    std::vector<std::size_t> positions;
    positions.reserve(filter.status ? 0 : all_rows.size());
    for (std::size_t i = 0; i < all_rows.size(); ++i) {
        if (filter.shows(all_rows[i].status)) positions.push_back(i);
    }
    return positions;
}

std::string summary_text(std::size_t correct_count, std::size_t client_count,
                         const std::vector<result_row>& all_rows) {
    std::string text = "数据库唯一号码：" + std::to_string(correct_count) + "    客户唯一号码：" +
                       std::to_string(client_count);
    for (row_status status : {row_status::correct, row_status::suspect, row_status::missing}) {
        text += "    ";
        text += look_of(status).text;
        text += "：" + std::to_string(count_status(all_rows, status));
    }
    return text;
}

void apply_suggestions(std::vector<result_row>& all_rows) {
    for (result_row& row : all_rows) {
        if (row.status == row_status::suspect && !row.db_account.empty()) {
            row.final_account = row.db_account;
        }
    }
}

void restore_final_account(result_row& row) {
    switch (row.status) {
        case row_status::correct:
        case row_status::suspect:
            row.final_account = row.db_account;
            break;
        case row_status::missing:
            row.final_account.clear();
            break;
        case row_status::none:
            break;
    }
}

void set_final_account_from_input(result_row& row, std::string_view typed) {
    row.final_account = normalize_account(typed);
}

const result_row* find_row_by_id(const std::vector<result_row>& all_rows, std::size_t id) {
    // After a check run the id is the position; search only if that ever stops being true.
    if (id < all_rows.size() && all_rows[id].id == id) return &all_rows[id];
    const auto it = std::find_if(all_rows.begin(), all_rows.end(),
                                 [&](const result_row& r) { return r.id == id; });
    return it == all_rows.end() ? nullptr : &*it;
}

result_row* find_row_by_id(std::vector<result_row>& all_rows, std::size_t id) {
    return const_cast<result_row*>(find_row_by_id(std::as_const(all_rows), id));
}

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

std::string all_final_text(const std::vector<result_row>& all_rows) {
    return as_string([&](text_sink& out) { write_all_final_text(all_rows, out); });
}

std::string problem_records_text(const std::vector<result_row>& all_rows) {
    return as_string([&](text_sink& out) { write_problem_records_text(all_rows, out); });
}

std::string current_view_text(const std::vector<result_row>& all_rows, status_filter filter) {
    return as_string([&](text_sink& out) { write_current_view_text(all_rows, filter, out); });
}

}  // namespace quillmere
