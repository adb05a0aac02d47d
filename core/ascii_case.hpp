#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// For names and words compared without regard to case (a file's extension, the part names
// inside a workbook, the words of an option): only the 26 ASCII letters have a lower case
// here, and every other byte stays as it is, so UTF-8 text passes through whole. Accounts never
// go through it: they are compared exactly.
constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ascii_lower(c);
    return lower;
}

}  // namespace quillmere
