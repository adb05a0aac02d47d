#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// Throws load_error unless `bytes` is well-formed UTF-8 text: not_utf8_error for an ill-formed
// sequence, which another encoding may read. The message names the file and
// the likely encoding with how to save the file as UTF-8: UTF-16 for a file that starts with
// its byte-order mark, or holds a NUL byte anywhere (UTF-16 without the mark; the line and
// byte are named); otherwise the line and byte of the first bad sequence, and GBK/GB18030
// when the bytes read as Chinese text in it (what spreadsheet programs on Chinese Windows
// save by default), else a Western code page.
void require_utf8(std::string_view bytes, const std::string& file_name);

}  // namespace quillmere
