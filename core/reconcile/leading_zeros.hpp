#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/account_positions.hpp"
#include "core/accounts/packed_accounts.hpp"
#include "core/reconcile/result_row.hpp"

namespace quillmere {

// A missing row whose account the database holds as the same number with other leading zeros:
// what a spreadsheet leaves of 0005968828 once it has made a number of it (5968828), or the
// reverse. The row keeps its status; this is said beside it.
struct zero_twin {
    std::uint32_t id;        // of the row
    std::uint32_t position;  // of the database account
};

// The zero twins of the missing rows whose client account is ASCII digits only, in row order:
// the first database account in database order that is the same digits after their leading
// zeros. One pass over the database accounts that start with a zero, then one hash look-up per
// such row (two for one that starts with a zero itself).
std::vector<zero_twin> find_zero_twins(const packed_accounts& database,
                                       const account_positions& database_set,
                                       const std::vector<result_row>& rows);

// "数据库有 0005968828（表格可能去掉了开头的 0）"
std::string zero_twin_note(std::string_view database_account);

// "数据库无此账户中只差开头的 0 的：3 条"
std::string zero_twin_count_text(std::size_t rows);

}  // namespace quillmere
