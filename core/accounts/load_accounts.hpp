#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/accounts/account_list.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/load_options.hpp"

namespace quillmere {

// Reads one account list file (.txt, .csv, .xlsx or .xls, by its extension, any case) and
// returns its raw record count and distinct cleaned accounts. Throws load_error with the
// operator's message on every failure; nothing else happens. `options` may name another column
// (.csv, .xlsx, .xls), another sheet (.xlsx, .xls) or GB18030 (.txt, .csv); a choice the file
// cannot have, or that it does not have, throws choice_error.
account_list load_accounts(const std::filesystem::path& path, const load_options& options = {});

// Text already read, such as standard input, as lines of a text file named `name` in messages.
// Only the encoding may be chosen.
account_list load_text_lines(std::string_view bytes, const std::string& name,
                             const load_options& options = {});

}  // namespace quillmere
