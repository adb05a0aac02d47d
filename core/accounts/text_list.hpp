#pragma once

#include <string>
#include <string_view>

#include "core/accounts/account_list.hpp"

namespace quillmere {

// A plain text list: strict UTF-8, one raw record per line (LF, CRLF or a lone CR ends a
// line; empty lines count; a byte-order mark stays in the first record for the cleaning).
account_list read_text_list(std::string_view bytes, const std::string& file_name);

}  // namespace quillmere
