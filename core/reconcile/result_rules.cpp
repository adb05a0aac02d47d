#include "core/reconcile/result_rules.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "core/accounts/normalize_account.hpp"
#include "core/reconcile/parallel.hpp"

namespace quillmere {
namespace {

// How many rows have each status, by status_index: ten million rows are read once, on every
// core, rather than once for each status.
std::array<std::size_t, 4> status_counts(const std::vector<result_row>& rows) {
    const std::size_t threads = worker_count(0);
    std::vector<std::array<std::size_t, 4>> counts(threads);
    const std::size_t slices =
        for_numbered_slices(rows.size(), threads, std::size_t{1} << 16,
                            [&](std::size_t slice, std::size_t begin, std::size_t end) {
                                std::array<std::size_t, 4>& mine = counts[slice];
                                for (std::size_t i = begin; i < end; ++i)
                                    ++mine[status_index(rows[i].status)];
                            });
    std::array<std::size_t, 4> total{};
    for (std::size_t slice = 0; slice < slices; ++slice) {
        for (std::size_t s = 0; s < total.size(); ++s) total[s] += counts[slice][s];
    }
    return total;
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

std::string summary_text(std::size_t database_count, std::size_t client_count,
                         const std::vector<result_row>& all_rows) {
    std::string text = "数据库唯一号码：" + std::to_string(database_count) + "    客户唯一号码：" +
                       std::to_string(client_count);
    const std::array<std::size_t, 4> counts = status_counts(all_rows);
    for (row_status status : {row_status::correct, row_status::suspect, row_status::missing}) {
        text += "    ";
        text += look_of(status).text;
        text += "：" + std::to_string(counts[status_index(status)]);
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

}  // namespace quillmere
