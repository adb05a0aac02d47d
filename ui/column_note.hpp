#pragma once

#include <QString>

#include "core/accounts/account_list.hpp"

namespace quillmere::ui {

// The small line under a count label after a table is imported, as rich text: in grey, the
// column the accounts were taken from ("使用第 2 列：账号", the header cut to 20 characters);
// in orange after it, how many of its numbers had more digits than a spreadsheet keeps. Empty
// for a text file, which has no columns.
QString column_note(const account_list& list);

}  // namespace quillmere::ui
