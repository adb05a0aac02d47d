#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "core/accounts/account_list.hpp"
#include "ui/list_choice_line.hpp"
#include "ui/list_source.hpp"

namespace quillmere::ui {

// What the line under a count label shows once `list` has been read from `source`: the column
// ("使用第 2 列：手机号 ▾", the header cut to 12 characters), the sheet when the workbook has
// more than one (its name cut the same), and the notes (names cut to 20 characters): in grey, where
// the list came from when not from a file and the encoding when not UTF-8; in orange, what the
// spreadsheet lost (numbers of more than 15 digits) and what another choice may mend (a column of
// row numbers, a header shared, data on another sheet). Nothing for a text file read as UTF-8.
list_choice_line::contents line_after_reading(const account_list& list, const list_source& source);

// What it shows when the import of `source.failed_file` failed but another choice may read it.
list_choice_line::contents line_after_failure(const list_source& source);

// The choices of the column menu: "第 3 列：手机号（13800000001、13800000002、…）".
QStringList column_items(const std::vector<column_offer>& columns);
// The choices of the sheet menu: "第 2 张：名单", "第 3 张：图表1（图表）".
QStringList sheet_items(const std::vector<sheet_offer>& sheets);

// "剪贴板第 1 行是表头，没有当作账号：序号、姓名、手机号": a pasted table's header row.
QString pasted_header_text(const std::vector<column_offer>& columns);

}  // namespace quillmere::ui
