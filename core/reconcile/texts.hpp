#pragma once

#include <array>
#include <string_view>

// The display texts that result rows hold. Rows store views of these constants, so a million
// rows share one copy of each text.
namespace quillmere::texts {

inline constexpr std::string_view status_correct = "正确";
inline constexpr std::string_view status_suspect = "疑似错误";
inline constexpr std::string_view status_missing = "数据库无此账户";

// The result table's column headings, in the order of the fields of result_row.
inline constexpr std::array<std::string_view, 6> column_headings{
    "数据库号码", "客户提交号码", "核对状态", "错误类型", "建议说明", "最终修正号码"};

// The status filter offers "全部" first, then the three statuses.
inline constexpr std::string_view filter_all = "全部";
inline constexpr std::array<std::string_view, 4> filter_modes{filter_all, status_correct,
                                                              status_suspect, status_missing};

inline constexpr std::string_view error_one_wrong = "错一位";
inline constexpr std::string_view error_two_wrong = "错两位";
inline constexpr std::string_view error_close_format = "格式接近";
inline constexpr std::string_view error_one_missing = "少一位";
inline constexpr std::string_view error_one_extra = "多一位";
inline constexpr std::string_view error_length = "长度异常";
inline constexpr std::string_view error_no_match = "无法匹配";

inline constexpr std::string_view note_correct = "完全一致";
inline constexpr std::string_view note_suspect = "与数据库号码高度相似";
inline constexpr std::string_view note_missing = "数据库中未找到可用匹配";

}  // namespace quillmere::texts
