#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace quillmere {

// Where each distinct account of a list came from, parallel to the list: the 1-based line of
// its first occurrence (the line of a text file, the line a CSV record starts on, the row of a
// worksheet, empty rows counted) and how many records held it. Two 32-bit arrays rather than a
// record per account: eight bytes an account. Both saturate at the largest 32-bit number.
struct account_origins {
    std::vector<std::uint32_t> first_lines;
    std::vector<std::uint32_t> occurrences;
    bool pasted = false;  // the lines are those of pasted text, not of a file

    static constexpr std::uint32_t most = std::numeric_limits<std::uint32_t>::max();

    static std::uint32_t clamp(std::size_t n) {
        return n > most ? most : static_cast<std::uint32_t>(n);
    }
    // The first line of account i; 0 when unknown (a list made without its file).
    std::uint32_t first_line(std::size_t i) const {
        return i < first_lines.size() ? first_lines[i] : 0;
    }
    // How many records held account i; 0 when unknown.
    std::uint32_t occurrence_count(std::size_t i) const {
        return i < occurrences.size() ? occurrences[i] : 0;
    }
};

}  // namespace quillmere
