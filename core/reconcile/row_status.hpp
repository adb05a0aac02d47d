#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quillmere {

// What a check says of one client account: the database holds it (correct), holds an account
// near enough to propose (suspect), or holds none (missing). `none` only while the check has
// not decided yet. A class around the enum only for empty(), which the bulk check asks of the
// rows it has not classified yet; everything else compares and switches on the values.
class row_status {
  public:
    enum value : std::uint8_t { none, correct, suspect, missing };

    constexpr row_status() = default;
    constexpr row_status(value v) : value_(v) {}
    constexpr operator value() const { return value_; }

    constexpr bool empty() const { return value_ == none; }

  private:
    value value_ = none;
};

// How the operator sees a status: its text (the 核对状态 column, the status filter, the
// clipboard texts and the result files), the note every row of it carries (the 建议说明
// column), and the background of its rows as 0xRRGGBB, in the window and in .xlsx files alike.
struct status_look {
    std::string_view text;
    std::string_view note;
    std::uint32_t colour;
};

// By row_status::value. A row is shown only once the check has decided it.
inline constexpr std::array<status_look, 4> status_looks{{
    {"", "", 0xFFFFFF},                                      // none
    {"正确", "完全一致", 0xD9F7D9},                          // light green
    {"疑似错误", "与数据库号码高度相似", 0xFFF4CC},          // light yellow
    {"数据库无此账户", "数据库中未找到可用匹配", 0xFFD6D6},  // light red
}};

constexpr const status_look& look_of(row_status status) { return status_looks[status]; }

}  // namespace quillmere
