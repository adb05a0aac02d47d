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

}  // namespace quillmere::texts
