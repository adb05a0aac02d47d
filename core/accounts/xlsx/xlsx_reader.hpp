#pragma once

#include <filesystem>

#include "core/accounts/account_list.hpp"

namespace quillmere {

// An .xlsx workbook's first worksheet as an account list (header row, then data rows).
account_list read_xlsx_list(const std::filesystem::path& path);

}  // namespace quillmere
