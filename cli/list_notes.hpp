#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/account_list.hpp"
#include "core/accounts/load_options.hpp"

namespace quillmere::cli {

// How a list file was read, beside its accounts: the column of a table they came from, the
// spreadsheet numbers that had lost digits before we read them, the sheet and encoding chosen,
// and what reading noticed that another choice may mend.
struct list_notes {
    std::optional<chosen_column> column;
    imprecise_numbers imprecise;
    text_encoding encoding = text_encoding::utf8;
    std::optional<std::string> chosen_sheet;  // "第 2 张“名单”，共 3 张", when --sheet named it
    list_hints hints;
    std::string meant_header;  // of hints.meant_column
    std::size_t sheet_read = 0;
    std::string sheet_read_name;
    std::string sheet_with_data_name;
};

list_notes notes_of(const account_list& list, const load_options& options);

// The notes as lines on stderr, so that the operator can see that the right column was read:
// "账号列：第 2 列（表头：账号）", a warning for lost digits, and hints that name the option
// that reads the list another way. `list_name` says which list they are about when there are
// two ("数据库号码"); empty when there is one. `option_prefix` begins the options that choose
// for this list: "--" (--column) or "--database-" (--database-column).
void print_list_notes(const list_notes& notes, std::string_view list_name = {},
                      std::string_view option_prefix = "--");

// After the message of a failed load, what may read the file instead: another encoding for a
// file that is not UTF-8, another sheet for a workbook whose first sheet is empty.
void print_failure_hints(const std::exception_ptr& failure, std::string_view list_name,
                         std::string_view option_prefix);

}  // namespace quillmere::cli
