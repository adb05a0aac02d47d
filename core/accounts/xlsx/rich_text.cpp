#include "core/accounts/xlsx/rich_text.hpp"

#include <optional>

#include "core/accounts/utf8.hpp"

namespace quillmere::xlsx {
namespace {

constexpr std::size_t escape_length = 7;  // _xHHHH_

// The UTF-16 code unit of the escape at text[at], if one is there.
std::optional<char16_t> escape_at(std::string_view text, std::size_t at) {
    if (at + escape_length > text.size() || text[at] != '_' || text[at + 1] != 'x' ||
        text[at + 6] != '_') {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return static_cast<char16_t>(value);
}

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void decode_escapes(std::string& text, std::size_t from) {
    std::size_t read = text.find("_x", from);
    if (read == std::string::npos) return;
    std::size_t write = read;
    // Decoding never makes the text longer: an escape of 7 bytes (or a pair of 14) becomes at
    // most 4, so the decoded text is written over the text still to be read.
    std::string out;
    while (read < text.size()) {
        const auto unit = escape_at(text, read);
        if (!unit) {
            text[write++] = text[read++];
            continue;
        }
        char32_t code_point = *unit;
        std::size_t consumed = escape_length;
        if (is_high_surrogate(*unit)) {
            const auto low = escape_at(text, read + escape_length);
            if (!low || !is_low_surrogate(*low)) {
                text[write++] = text[read++];
                continue;
            }
            code_point = 0x10000 + ((static_cast<char32_t>(*unit) - 0xD800) << 10) +
                         (static_cast<char32_t>(*low) - 0xDC00);
            consumed = 2 * escape_length;
        } else if (is_low_surrogate(*unit)) {
            text[write++] = text[read++];
            continue;
        }
        out.clear();
        utf8::append(out, code_point);
        for (char c : out) text[write++] = c;
        read += consumed;
    }
    text.resize(write);
}

void rich_text::start_element(std::string_view name) {
    if (name == "rPh") {
        ++phonetic_depth_;
    } else if (name == "t" && phonetic_depth_ == 0) {
        in_t_ = true;
        t_start_ = text_.size();
    }
}

void rich_text::end_element(std::string_view name) {
    if (name == "rPh") {
        --phonetic_depth_;
    } else if (name == "t" && in_t_) {
        in_t_ = false;
        decode_escapes(text_, t_start_);
    }
}

void rich_text::character_data(std::string_view text) {
    if (in_t_) text_.append(text);
}

void rich_text::clear() {
    text_.clear();
    in_t_ = false;
    phonetic_depth_ = 0;
}

}  // namespace quillmere::xlsx
