#pragma once

#include <filesystem>

#include "core/accounts/account_list.hpp"
#include "core/accounts/load_options.hpp"

namespace quillmere::cli {

// One list as the command line names it: a file, or "-" for standard input read as lines of
// text, and how to read it.
struct list_request {
    std::filesystem::path file;
    load_options options;
};

bool is_standard_input(const std::filesystem::path& file);

// Loads the list; throws load_error (choice_error for a choice the file does not have) as
// load_accounts does.
account_list read_list(const list_request& request);

}  // namespace quillmere::cli
