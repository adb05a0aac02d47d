#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/reconcile/result_row.hpp"
#include "core/reconcile/status_filter.hpp"

// The rules over the rows of a check: filter, summary, the three ways of changing a row's
// final account, and the three clipboard texts. Only final_account ever changes.
namespace quillmere {

// Positions in `all_rows` of the rows `filter` shows, in order.
std::vector<std::size_t> get_filtered_rows(const std::vector<result_row>& all_rows,
                                           status_filter filter);

// "数据库唯一号码：2    客户唯一号码：3    正确：1    疑似错误：1    数据库无此账户：1": the
// sizes of the two lists, then the rows of each status.
std::string summary_text(std::size_t correct_count, std::size_t client_count,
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

// Receives a clipboard text: its size in bytes first, then the text in pieces, each of whole
// characters. Lets the desktop program convert a hundred-megabyte text to the clipboard's
// encoding as it is made, instead of holding it in both encodings at once.
class text_sink {
  public:
    virtual ~text_sink() = default;
    virtual void begin(std::size_t total_bytes) = 0;
    virtual void append(std::string_view piece) = 0;
};

// Every non-blank final account, one per line, in row order, whatever the filter shows.
std::string all_final_text(const std::vector<result_row>& all_rows);
void write_all_final_text(const std::vector<result_row>& all_rows, text_sink& out);

// One labelled, tab-separated line per suspected-error or missing row.
std::string problem_records_text(const std::vector<result_row>& all_rows);
void write_problem_records_text(const std::vector<result_row>& all_rows, text_sink& out);

// The six fields of each row the filter shows, tab-separated, one line per row, no header.
std::string current_view_text(const std::vector<result_row>& all_rows, status_filter filter);
void write_current_view_text(const std::vector<result_row>& all_rows, status_filter filter,
                             text_sink& out);

}  // namespace quillmere
