#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillmere {

// What a check says of one client account: the database holds it (correct), holds an account
// near enough to propose (suspect), or holds none (missing). `none` only while the check has
// not decided yet.
enum class row_status : std::uint8_t { none, correct, suspect, missing };

// The position of `status` in status_looks and in the tables built beside it.
constexpr std::size_t status_index(row_status status) { return static_cast<std::size_t>(status); }

// How the operator sees a status: its text (the 核对状态 column, the status filter, the
// clipboard texts and the result files), the note every row of it carries (the 建议说明
// column), and the background of its rows as 0xRRGGBB, in the window and in .xlsx files alike.
struct status_look {
    std::string_view text;
    std::string_view note;
    std::uint32_t colour;
};

// By status_index. A row is shown only once the check has decided it.
inline constexpr std::array<status_look, 4> status_looks{{
    {"", "", 0xFFFFFF},                                      // none
    {"正确", "完全一致", 0xD9F7D9},                          // light green
    {"疑似错误", "与数据库号码高度相似", 0xFFF4CC},          // light yellow
    {"数据库无此账户", "数据库中未找到可用匹配", 0xFFD6D6},  // light red
}};

constexpr const status_look& look_of(row_status status) {
    return status_looks[status_index(status)];
}

}  // namespace quillmere
