#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::cli {

inline void print_error_line(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

// Each line followed by a line feed, written in large blocks.
template <class Lines>
void write_lines(const Lines& lines) {
    std::string block;
    block.reserve(1 << 20);
    for (const auto& line : lines) {
        block.append(line);
        block.push_back('\n');
        if (block.size() >= (1 << 20)) {
            std::fwrite(block.data(), 1, block.size(), stdout);
            block.clear();
        }
    }
    std::fwrite(block.data(), 1, block.size(), stdout);
    std::fflush(stdout);
}

}  // namespace quillmere::cli
