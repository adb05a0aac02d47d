#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/accounts/account_list.hpp"
#include "core/accounts/load_options.hpp"
#include "core/accounts/xlsx/xml_part_parser.hpp"

namespace quillmere {

// An .xlsx workbook's first worksheet (or the sheet and column `options` name) as an account
// list (header row, then data rows), with every sheet of the workbook. When the first worksheet
// gives no account, the first other worksheet with data is named in the list's hints. The file
// is read in place and streamed: memory holds the shared strings and one column, not the
// sheet. Throws load_error naming the file, and where it helps the part or the cell;
// choice_error for a sheet or column that is not there.
account_list read_xlsx_list(const std::filesystem::path& path, const load_options& options = {});

// The same for a workbook already in memory; `file_name` is used in messages. With
// markup_reading::expat_only, the bulk parts are read by expat alone (the fuzz target compares).
account_list read_xlsx_bytes(std::string_view bytes, const std::string& file_name,
                             const load_options& options = {},
                             xlsx::markup_reading reading = xlsx::markup_reading::scanner_first);

}  // namespace quillmere
