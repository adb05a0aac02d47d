#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// GB18030 text (and so GBK and GB2312, which it contains) as UTF-8, by ICU's converter. Throws
// load_error naming the file, the line and the byte of the first sequence that GB18030 does
// not have either.
std::string gb18030_to_utf8(std::string_view bytes, const std::string& file_name);

}  // namespace quillmere
