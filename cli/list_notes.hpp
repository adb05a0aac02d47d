#pragma once

#include <optional>
#include <string_view>

#include "core/accounts/account_list.hpp"

namespace quillmere::cli {

// How a list file was read, beside its accounts: the column of a table they came from, and
// the spreadsheet numbers that had lost digits before we read them.
struct list_notes {
    std::optional<chosen_column> column;
    imprecise_numbers imprecise;
};

list_notes notes_of(const account_list& list);

// The notes as lines on stderr, so that the operator can see that the right column was read:
// "账号列：第 2 列（表头：账号）", and a warning for lost digits. `list_name` says which list
// they are about when there are two ("数据库号码"); empty when there is one.
void print_list_notes(const list_notes& notes, std::string_view list_name = {});

}  // namespace quillmere::cli
