#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/accounts/account_list.hpp"
#include "core/accounts/xlsx/xml_part_parser.hpp"

namespace quillmere {

// An .xlsx workbook's first worksheet as an account list (header row, then data rows). The
// file is read in place and streamed: memory holds the shared strings and one column, not the
// sheet. Throws load_error naming the file, and where it helps the part or the cell.
account_list read_xlsx_list(const std::filesystem::path& path);

// The same for a workbook already in memory; `file_name` is used in messages. With
// markup_reading::expat_only, the bulk parts are read by expat alone (the fuzz target compares).
account_list read_xlsx_bytes(std::string_view bytes, const std::string& file_name,
                             xlsx::markup_reading reading = xlsx::markup_reading::scanner_first);

}  // namespace quillmere
