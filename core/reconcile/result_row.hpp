#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/reconcile/row_status.hpp"

namespace quillmere {

// What the check says about one client account. The field order is the order of the result
// table's columns and of the clipboard texts.
struct result_row {
    std::string db_account;      // the matching or proposed database account; empty if none
    std::string client_account;  // the client account, cleaned
    row_status status = row_status::none;
    std::string_view error_type;  // texts::error_*; empty for a correct row
    std::string final_account;    // what the operator takes away; editable
    std::size_t id = 0;           // position of the client account in the client list
};

// The six fields the table and the texts show, in column order.
inline std::array<std::string_view, 6> fields_of(const result_row& row) {
    const status_look& look = look_of(row.status);
    return {row.db_account, row.client_account, look.text,
            row.error_type, look.note,          row.final_account};
}

}  // namespace quillmere
