#pragma once

#include <QString>

#include "core/check_sources.hpp"
#include "core/reconcile/result_row.hpp"

namespace quillmere::ui {

// Where the selected row's accounts stand in their files, one fact a line, for the small text
// under the database account preview: "客户文件第 12 行（共出现 3 次）", "数据库文件第 40 行"
// ("客户名单（剪贴板）第 12 行" for a pasted list), the equally near alternatives of a suspected
// error, and for a missing row the database's number with other leading zeros. Empty when
// nothing is known.
QString row_source_note(const result_row& row, const check_sources& sources);

// "同样接近的数据库号码还有 2 个：A、B"; empty for a row without alternatives.
QString alternatives_sentence(const row_source& source);

}  // namespace quillmere::ui
