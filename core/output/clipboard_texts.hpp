#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/reconcile/result_row.hpp"
#include "core/reconcile/status_filter.hpp"

// The three clipboard texts of the result window, which the command line prints too.
namespace quillmere {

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
void write_all_final_text(const std::vector<result_row>& all_rows, text_sink& out);

// One labelled, tab-separated line per suspected-error or missing row.
void write_problem_records_text(const std::vector<result_row>& all_rows, text_sink& out);

// The six fields of each row the filter shows, tab-separated, one line per row, no header.
void write_current_view_text(const std::vector<result_row>& all_rows, status_filter filter,
                             text_sink& out);

}  // namespace quillmere
