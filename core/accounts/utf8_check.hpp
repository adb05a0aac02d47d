#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// Throws load_error unless `bytes` is well-formed UTF-8. The message names the file, the line
// and the byte of the first bad sequence, and says so when the file reads as GBK/GB18030
// (what spreadsheet programs on Chinese Windows save by default).
void require_utf8(std::string_view bytes, const std::string& file_name);

}  // namespace quillmere
