#include "core/accounts/utf8.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quillmere::utf8 {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Length of the well-formed sequence starting at `pos`, or 0 when it is ill-formed
// (the table of well-formed byte sequences of the Unicode standard, section 3.9).
std::size_t sequence_length(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return 1;
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (pos + need >= s.size()) return 0;
    if (byte(pos + 1) < lo || byte(pos + 1) > hi) return 0;
    for (std::size_t i = 2; i <= need; ++i) {
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF) return 0;
    }
    return need + 1;
}

bool ascii_word(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

}  // namespace

std::optional<std::size_t> first_invalid(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (pos + 8 <= s.size() && ascii_word(s.data() + pos)) {
            pos += 8;
            continue;
        }
        const std::size_t n = sequence_length(s, pos);
        if (n == 0) return pos;
        pos += n;
    }
    return std::nullopt;
}

bool is_ascii(std::string_view s) {
    std::size_t pos = 0;
    for (; pos + 8 <= s.size(); pos += 8) {
        if (!ascii_word(s.data() + pos)) return false;
    }
    for (; pos < s.size(); ++pos) {
        if (static_cast<unsigned char>(s[pos]) >= 0x80) return false;
    }
    return true;
}

std::u32string decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t n = sequence_length(s, pos);
        if (n == 0) {
            out.push_back(replacement);
            ++pos;
            continue;
        }
        const auto b = [&](std::size_t i) {
            return static_cast<char32_t>(static_cast<unsigned char>(s[pos + i]));
        };
        switch (n) {
            case 1:
                out.push_back(b(0));
                break;
            case 2:
                out.push_back(((b(0) & 0x1F) << 6) | (b(1) & 0x3F));
                break;
            case 3:
                out.push_back(((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
                break;
            default:
                out.push_back(((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) |
                              (b(3) & 0x3F));
        }
        pos += n;
    }
    return out;
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string encode(std::u32string_view code_points) {
    std::string out;
    out.reserve(code_points.size());
    for (char32_t c : code_points) append(out, c);
    return out;
}

void filled_line_counter::add(std::string_view piece) {
    static constexpr std::array<bool, 256> fills = [] {
        std::array<bool, 256> table{};
        table.fill(true);
        for (const char c : std::string_view(" \t\r\n,\"'.;:|/\\[]()<>")) {
            table[static_cast<unsigned char>(c)] = false;
        }
        return table;
    }();
    for (const char c : piece) {
        if (c == '\n' || c == '\r') {
            feeds_ += c == '\n';
            filled_lines_ += filled_;
            filled_ = false;
        } else {
            filled_ |= fills[static_cast<unsigned char>(c)];
        }
    }
}

std::size_t filled_line_counter::count() const {
    return feeds_ <= most_feeds_counted ? feeds_ : filled_lines_ + filled_;
}

std::size_t count_filled_lines(std::string_view bytes) {
    const auto feeds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    if (feeds <= filled_line_counter::most_feeds_counted) return feeds;
    filled_line_counter counter;
    counter.add(bytes);
    return counter.count();
}

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace quillmere::utf8
