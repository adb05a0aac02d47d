#include "core/reconcile/result_rules.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "core/accounts/normalize_account.hpp"
#include "core/support/parallel.hpp"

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

// The change that gives the row at `position` the final account `after`, if it is one.
std::vector<final_account_change> change_to(const std::vector<result_row>& all_rows,
                                            std::size_t position, std::string after) {
    const std::string& before = all_rows[position].final_account;
    if (before == after) return {};
    std::vector<final_account_change> changes;
    changes.push_back({position, before, std::move(after)});
    return changes;
}

// Every text is copied before the first row changes, and then swapped in, which cannot fail: a
// change that runs out of memory leaves every row as it was.
void set_final_accounts(std::vector<result_row>& all_rows,
                        const std::vector<final_account_change>& changes,
                        std::string final_account_change::*value) {
    std::vector<std::string> values;
    values.reserve(changes.size());
    for (const final_account_change& change : changes) values.push_back(change.*value);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        all_rows[changes[i].position].final_account.swap(values[i]);
    }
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

std::vector<final_account_change> suggestion_changes(const std::vector<result_row>& all_rows) {
    std::vector<final_account_change> changes;
    for (std::size_t i = 0; i < all_rows.size(); ++i) {
        const result_row& row = all_rows[i];
        if (row.status == row_status::suspect && !row.db_account.empty() &&
            row.final_account != row.db_account) {
            changes.push_back({i, row.final_account, row.db_account});
        }
    }
    return changes;
}

std::vector<final_account_change> restore_changes(const std::vector<result_row>& all_rows,
                                                  std::size_t position) {
    const result_row& row = all_rows[position];
    switch (row.status) {
        case row_status::correct:
        case row_status::suspect:
            return change_to(all_rows, position, row.db_account);
        case row_status::missing:
            return change_to(all_rows, position, {});
        case row_status::none:
            break;
    }
    return {};
}

std::vector<final_account_change> input_changes(const std::vector<result_row>& all_rows,
                                                std::size_t position, std::string_view typed) {
    return change_to(all_rows, position, normalize_account(typed));
}

void make_changes(std::vector<result_row>& all_rows,
                  const std::vector<final_account_change>& changes) {
    set_final_accounts(all_rows, changes, &final_account_change::after);
}

void take_back_changes(std::vector<result_row>& all_rows,
                       const std::vector<final_account_change>& changes) {
    set_final_accounts(all_rows, changes, &final_account_change::before);
}

}  // namespace quillmere
