#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/reconcile/result_row.hpp"
#include "core/reconcile/status_filter.hpp"

// The rules over the rows of a check: filter, summary and the three ways of changing a row's
// final account. Only final_account ever changes. The texts made of the rows are in
// core/output/.
namespace quillmere {

// Positions in `all_rows` of the rows `filter` shows, in order.
std::vector<std::size_t> get_filtered_rows(const std::vector<result_row>& all_rows,
                                           status_filter filter);

// "数据库唯一号码：2    客户唯一号码：3    正确：1    疑似错误：1    数据库无此账户：1": the
// sizes of the two lists, then the rows of each status.
std::string summary_text(std::size_t database_count, std::size_t client_count,
                         const std::vector<result_row>& all_rows);

// Every suspected-error row with a database account takes it as its final account again,
// undoing manual changes on those rows; other rows keep theirs.
void apply_suggestions(std::vector<result_row>& all_rows);

// Back to the row's default: its database account, or empty for a missing row.
void restore_final_account(result_row& row);

// The operator's typed correction, cleaned; a text that cleans to nothing clears it.
void set_final_account_from_input(result_row& row, std::string_view typed);

// The row whose id is `id`, or nullptr.
result_row* find_row_by_id(std::vector<result_row>& all_rows, std::size_t id);
const result_row* find_row_by_id(const std::vector<result_row>& all_rows, std::size_t id);

}  // namespace quillmere
