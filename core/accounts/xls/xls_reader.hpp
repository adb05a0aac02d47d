#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/accounts/account_list.hpp"
#include "core/accounts/load_options.hpp"
#include "core/accounts/xls/sheet_rows.hpp"

namespace quillmere {

// A legacy .xls workbook's first worksheet (or the sheet and column `options` name) as an
// account list (header row, then data rows), with every sheet of the workbook. Excel 97-2003
// (BIFF8) and Excel 5/95 (BIFF5) workbooks are read, with or without their compound file, and
// Excel 2.x to 4.0 documents (BIFF2 to BIFF4), whose first worksheet alone is offered; row 1 is
// the header row, rows without any text are not rows. When the first worksheet gives no
// account, the first other worksheet with data is named in the list's hints. Throws load_error
// naming the file for anything it cannot read, choice_error for a sheet or column that is not
// there.
account_list read_xls_list(const std::filesystem::path& path, const load_options& options = {});

// The same from the file's bytes; `file_name` is used in messages.
account_list read_xls_bytes(std::string_view bytes, const std::string& file_name,
                            const load_options& options = {});

// The rows of the first worksheet as texts, as read_xls_bytes sees them before choosing the
// column.
void read_xls_rows(std::string_view bytes, const std::string& file_name, const xls::row_sink& sink);

}  // namespace quillmere
