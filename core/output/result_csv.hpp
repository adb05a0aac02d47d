#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "core/check_sources.hpp"
#include "core/reconcile/result_row.hpp"

namespace quillmere {

// The heading row and then rows[i] for each i of `view`, in that order, with the columns of
// result_record, as the bytes of a CSV file: UTF-8 with a byte-order mark, fields quoted where
// needed, CRLF line ends, and a field a spreadsheet would run as a formula shown as text. Handed
// to `out` in blocks of whole lines.
void write_result_csv(const std::vector<result_row>& rows, const check_sources& sources,
                      const std::vector<std::size_t>& view,
                      const std::function<void(std::string_view)>& out);

}  // namespace quillmere
