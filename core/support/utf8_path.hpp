#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillmere {

// Paths to and from the UTF-8 text the program works in. A path made from char8_t text reads
// it as UTF-8 on every platform; one made from char would take the local code page on Windows.
// On Linux both ways keep the bytes as they are, whatever they are.
inline std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace quillmere
