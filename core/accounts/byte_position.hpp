#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere {

// Where `offset` lies in `bytes`, as the operator counts lines and bytes in a text file: LF, CRLF
// and a lone CR end lines. For a message: "第 3 行第 7 个字节".
std::string byte_position_text(std::string_view bytes, std::size_t offset);

}  // namespace quillmere
