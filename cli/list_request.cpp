/*
 * Picks the loader by file name: "-" sends the text of standard input to the line reader, anything
 * else goes to load_accounts, with the same options.
 */
#include "cli/list_request.hpp"

#include "cli/standard_input.hpp"
#include "core/accounts/load_accounts.hpp"

namespace quillmere::cli {

bool is_standard_input(const std::filesystem::path& file) { return file == "-"; }

account_list read_list(const list_request& request) {
    if (!is_standard_input(request.file)) return load_accounts(request.file, request.options);
    return load_text_lines(read_standard_input(), "标准输入", request.options);
}

}  // namespace quillmere::cli
