#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/accounts/account_list.hpp"

namespace quillmere {

// An .xlsx workbook's first worksheet as an account list (header row, then data rows). The
// file is read in place and streamed: memory holds the shared strings and one column, not the
// sheet. Throws load_error naming the file, and where it helps the part or the cell.
account_list read_xlsx_list(const std::filesystem::path& path);

// The same for a workbook already in memory; `file_name` is used in messages.
account_list read_xlsx_bytes(std::string_view bytes, const std::string& file_name);

}  // namespace quillmere
