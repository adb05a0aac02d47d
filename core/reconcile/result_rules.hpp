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

// One row's final account as a rule changes it: what the row held and what it holds after, so
// that the change can be taken back and made again.
struct final_account_change {
    std::size_t position;  // in all_rows
    std::string before;
    std::string after;
};

// What each rule would change, in all_rows order; rows that already hold what the rule gives
// them are left out, so a rule that changes nothing gives nothing.
//
// Apply suggestions: every suspected-error row with a database account takes it as its final
// account again, undoing manual changes on those rows; other rows keep theirs.
std::vector<final_account_change> suggestion_changes(const std::vector<result_row>& all_rows);
// Restore: the row at `position` back to its default, its database account, or empty for a
// missing row.
std::vector<final_account_change> restore_changes(const std::vector<result_row>& all_rows,
                                                  std::size_t position);
// Set from input: the row at `position` takes the operator's typed correction, cleaned; a text
// that cleans to nothing clears it.
std::vector<final_account_change> input_changes(const std::vector<result_row>& all_rows,
                                                std::size_t position, std::string_view typed);

// Gives each changed row its final account after the change, or, taken back, before it. When
// it throws (out of memory), every row is as it was.
void make_changes(std::vector<result_row>& all_rows,
                  const std::vector<final_account_change>& changes);
void take_back_changes(std::vector<result_row>& all_rows,
                       const std::vector<final_account_change>& changes);

}  // namespace quillmere
