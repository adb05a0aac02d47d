#pragma once

#include <filesystem>

#include "core/accounts/account_list.hpp"
#include "core/accounts/load_error.hpp"

namespace quillmere {

// Reads one account list file (.txt, .csv, .xlsx or .xls, by its extension, any case) and
// returns its raw record count and distinct cleaned accounts. Throws load_error with the
// operator's message on every failure; nothing else happens.
account_list load_accounts(const std::filesystem::path& path);

}  // namespace quillmere
