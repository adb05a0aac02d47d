#include "core/accounts/byte_position.hpp"

namespace quillmere {

std::string byte_position_text(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
            line_start = i + 1;
        }
    }
    return "第 " + std::to_string(line) + " 行第 " + std::to_string(offset - line_start + 1) +
           " 个字节";
}

}  // namespace quillmere
