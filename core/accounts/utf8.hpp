#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 helpers. Accounts are UTF-8 byte strings; every length and position that the
// operator sees counts code points, so these are the only places that know the encoding.
namespace quillmere::utf8 {

// Byte offset of the first ill-formed sequence (overlong forms, surrogates and values past
// U+10FFFF included), or nothing when the whole text is well-formed UTF-8.
std::optional<std::size_t> first_invalid(std::string_view bytes);

bool is_ascii(std::string_view bytes);

// Code points of well-formed UTF-8; an ill-formed byte becomes U+FFFD.
std::u32string decode(std::string_view bytes);

void append(std::string& out, char32_t code_point);
std::string encode(std::u32string_view code_points);

// About how many lines of a list file may hold an account: used to size buffers before
// reading. Up to a million, the line feeds; past that, the lines that hold more than spaces,
// tabs and the punctuation that cleaning trims (a file of blank lines or commas holds none).
std::size_t count_filled_lines(std::string_view bytes);

// count_filled_lines of a text given in pieces, one after the other.
class filled_line_counter {
  public:
    static constexpr std::size_t most_feeds_counted = std::size_t{1} << 20;

    void add(std::string_view piece);
    std::size_t count() const;

  private:
    std::size_t feeds_ = 0;
    std::size_t filled_lines_ = 0;
    bool filled_ = false;  // the line the last piece ended in holds more than trimmed bytes
};

// Number of code points of well-formed UTF-8.
std::size_t length(std::string_view bytes);

}  // namespace quillmere::utf8
