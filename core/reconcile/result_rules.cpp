#include "core/reconcile/result_rules.hpp"

#include <algorithm>
#include <utility>

#include "core/accounts/normalize_account.hpp"

namespace quillmere {
namespace {

std::size_t count_status(const std::vector<result_row>& rows, row_status status) {
    return static_cast<std::size_t>(std::count_if(
        rows.begin(), rows.end(), [&](const result_row& r) { return r.status == status; }));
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

}  // namespace quillmere
