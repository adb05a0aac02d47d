#pragma once

#include <QString>

#include "core/check_sources.hpp"
#include "core/reconcile/result_row.hpp"

namespace quillmere::ui {

// Where the selected row's accounts stand in their files, one fact a line, for the small text
// under the database account preview: "客户文件第 12 行（共出现 3 次）", "数据库文件第 40 行".
// Empty when nothing is known.
QString row_source_note(const result_row& row, const check_sources& sources);

}  // namespace quillmere::ui
