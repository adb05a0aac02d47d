#pragma once

#include <array>
#include <string_view>

#include "core/reconcile/row_status.hpp"

// The display texts that result rows hold. Rows store views of these constants, so a million
// rows share one copy of each text. The texts of the statuses are in the status table
// (row_status.hpp).
namespace quillmere::texts {

// The result table's column headings, in the order of the fields of result_row.
inline constexpr std::array<std::string_view, 6> column_headings{
    "数据库号码", "客户提交号码", "核对状态", "错误类型", "建议说明", "最终修正号码"};

inline constexpr std::string_view error_one_wrong = "错一位";
inline constexpr std::string_view error_two_wrong = "错两位";
inline constexpr std::string_view error_close_format = "格式接近";
inline constexpr std::string_view error_one_missing = "少一位";
inline constexpr std::string_view error_one_extra = "多一位";
inline constexpr std::string_view error_length = "长度异常";
inline constexpr std::string_view error_no_match = "无法匹配";

// The statuses and their notes under the names the matching engine's row building
// (check_run.cpp) still gives them; it moves to row_status and the status table in the second
// step of issue 19, and these go.
inline constexpr row_status status_correct = row_status::correct;
inline constexpr row_status status_suspect = row_status::suspect;
inline constexpr row_status status_missing = row_status::missing;
inline constexpr std::string_view note_correct = look_of(row_status::correct).note;
inline constexpr std::string_view note_suspect = look_of(row_status::suspect).note;
inline constexpr std::string_view note_missing = look_of(row_status::missing).note;

}  // namespace quillmere::texts
