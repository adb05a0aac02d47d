#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "cli/standard_input.hpp"
#include "core/accounts/file_bytes.hpp"
#include "core/accounts/load_error.hpp"

namespace quillmere::cli {

std::string read_standard_input() {
    // In text mode the C library would turn CRLF into LF and stop at a Ctrl+Z byte.
    _setmode(_fileno(stdin), _O_BINARY);
    std::string bytes;
    char buffer[1 << 16];
    while (true) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
        if (bytes.size() + got > max_list_file_bytes) {
            throw load_error("标准输入的内容太大（超过 1 GB），无法导入");
        }
        bytes.append(buffer, got);
        if (got < sizeof buffer) {
            if (std::ferror(stdin)) throw load_error("读取标准输入时出错");
            return bytes;
        }
    }
}

}  // namespace quillmere::cli
