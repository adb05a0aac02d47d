/*
 * Gathers standard input from raw reads of up to 64 KiB until one returns zero, the end of input.
 */
#include <unistd.h>

#include <cerrno>

#include "cli/standard_input.hpp"
#include "core/accounts/file_bytes.hpp"
#include "core/accounts/load_error.hpp"

namespace quillmere::cli {

std::string read_standard_input() {
    std::string bytes;
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got == 0) return bytes;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw load_error("读取标准输入时出错");
        }
        // Tested before appending, so the result never passes the limit, while input of exactly
        // that size is accepted.
        if (bytes.size() + static_cast<std::size_t>(got) > max_list_file_bytes) {
            throw load_error("标准输入的内容太大（超过 1 GB），无法导入");
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace quillmere::cli
