#include "core/accounts/xlsx/markup_scanner.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/accounts/utf8.hpp"
#include "core/accounts/xlsx/workbook_limits.hpp"

namespace quillmere::xlsx {
namespace {

// A tag, or an entity reference, still open after this many bytes is not of the plain kind:
// expat reads it, and bounds it.
constexpr std::size_t max_token_bytes = 64 * 1024;
constexpr std::ptrdiff_t max_reference_bytes = 64;

// What each byte may be in a tag: the ASCII of names and of attribute values the scanner reads.
enum byte_class : unsigned char { name_start = 1, name_char = 2, space = 4, value_char = 8 };

constexpr std::array<unsigned char, 256> byte_classes = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0x20; c < 0x7F; ++c) classes[static_cast<std::size_t>(c)] = value_char;
    classes['<'] = classes['&'] = 0;
    for (int c = 'A'; c <= 'Z'; ++c) classes[static_cast<std::size_t>(c)] |= name_start | name_char;
    for (int c = 'a'; c <= 'z'; ++c) classes[static_cast<std::size_t>(c)] |= name_start | name_char;
    for (int c = '0'; c <= '9'; ++c) classes[static_cast<std::size_t>(c)] |= name_char;
    classes['_'] |= name_start | name_char;
    classes[':'] |= name_start | name_char;
    classes['-'] |= name_char;
    classes['.'] |= name_char;
    for (const char c : {' ', '\t', '\n', '\r'}) classes[static_cast<unsigned char>(c)] |= space;
    return classes;
}();

bool is(char c, byte_class kind) {
    return (byte_classes[static_cast<unsigned char>(c)] & kind) != 0;
}
bool is_space(char c) { return is(c, space); }
bool is_name_start(char c) { return is(c, name_start); }
bool is_name_char(char c) { return is(c, name_char); }

std::string_view without_prefix(std::string_view name) {
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Bytes of text that stand for themselves: printable ASCII but '<', '&' and ']' (which may
// begin "]]>", not allowed in text), and tab and line feed.
constexpr std::array<bool, 256> plain_text_bytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = true;
    plain['<'] = plain['&'] = plain[']'] = false;
    plain['\t'] = plain['\n'] = true;
    return plain;
}();

// The length of the UTF-8 sequence of a character beyond ASCII at `at`, as expat takes it: no
// overlong forms, surrogates, U+FFFE, U+FFFF or code points past U+10FFFF. 0 when the bytes
// are no such character, -1 when they end inside one.
int utf8_sequence(const char* at, const char* end) {
    const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(at[i]); };
    const unsigned lead = byte(0);
    int length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (i >= end - at) return -1;
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    if (length == 3) {
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) ||
            (lead == 0xEF && byte(1) == 0xBF && byte(2) > 0xBD)) {
            return 0;
        }
    } else if (length == 4) {
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F)) return 0;
    }
    return length;
}

bool is_xml_char(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The reference at `at` ('&'), appended to `out` as the text it stands for. Returns the bytes
// it takes, 0 when it is no reference the scanner reads, -1 when the bytes end inside one that
// may still be: like expat, a reference is judged as soon as a byte is wrong for it.
std::ptrdiff_t reference(const char* at, const char* end, std::string& out) {
    const std::ptrdiff_t room = std::min<std::ptrdiff_t>(end - at, max_reference_bytes);
    const char* p = at + 1;
    const bool numeric = p < at + room && *p == '#';
    const bool hex = numeric && p + 1 < at + room && p[1] == 'x';
    p += numeric ? (hex ? 2 : 1) : 0;
    const char* body = p;
    for (; p < at + room && *p != ';'; ++p) {
        const char c = *p;
        const bool fits = numeric ? (c >= '0' && c <= '9') ||
                                        (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
                                  : (p == body ? is_name_start(c) : is_name_char(c));
        if (!fits) return 0;
    }
    if (p == at + room) return room < max_reference_bytes ? -1 : 0;
    if (p == body) return 0;
    const std::string_view name(body, static_cast<std::size_t>(p - body));
    const std::ptrdiff_t taken = p - at + 1;
    if (!numeric) {
        static constexpr std::array<std::pair<std::string_view, char>, 5> named{
            {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}}};
        for (const auto& [entity, c] : named) {
            if (name == entity) {
                out += c;
                return taken;
            }
        }
        return 0;
    }
    std::uint32_t value = 0;
    for (const char c : name) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        }
        value = value * (hex ? 16 : 10) + digit;
        if (value >= 0x110000) return 0;
    }
    if (!is_xml_char(value)) return 0;
    utf8::append(out, value);
    return taken;
}

}  // namespace

markup_scanner::outcome markup_scanner::scan(char* bytes, std::size_t size, bool last,
                                             std::size_t& consumed) {
    char* at = bytes;
    char* const end = bytes + size;
    while (at < end) {
        const step s = *at == '<' ? tag(at, end) : text(at, end, last);
        if (s == step::done) continue;
        consumed = static_cast<std::size_t>(at - bytes);
        if (s == step::section_end) return outcome::section_end;
        if (s == step::unreadable || last ||
            end - at > static_cast<std::ptrdiff_t>(max_token_bytes)) {
            return outcome::unreadable;
        }
        return outcome::need_more;
    }
    consumed = size;
    return last ? outcome::unreadable : outcome::need_more;
}

markup_scanner::step markup_scanner::text(char*& at, char* end, bool last) {
    char* p = at;
    const char* unchanged = at;  // start of the stretch not yet copied into decoded_
    bool changed = false;
    step stop = step::done;
    while (p < end) {
        const char c = *p;
        if (plain_text_bytes[static_cast<unsigned char>(c)]) {
            ++p;
            continue;
        }
        if (c == '<') break;
        if (c == ']') {
            if (end - p < 3) {
                stop = step::more;
                break;
            }
            if (p[1] == ']' && p[2] == '>') return step::unreadable;
            ++p;
            continue;
        }
        if (c == '\r') {
            // A line break in any of its three forms is a line feed, as XML has it.
            if (p + 1 == end && !last) {
                stop = step::more;
                break;
            }
            if (!changed) decoded_.clear();
            changed = true;
            decoded_.append(unchanged, static_cast<std::size_t>(p - unchanged));
            decoded_ += '\n';
            p += p + 1 < end && p[1] == '\n' ? 2 : 1;
            unchanged = p;
            continue;
        }
        if (c == '&') {
            if (!changed) decoded_.clear();
            const std::size_t kept = decoded_.size();
            decoded_.append(unchanged, static_cast<std::size_t>(p - unchanged));
            const std::ptrdiff_t taken = reference(p, end, decoded_);
            if (taken == 0) return step::unreadable;
            if (taken < 0) {
                decoded_.resize(kept);
                stop = step::more;
                break;
            }
            changed = true;
            p += taken;
            unchanged = p;
            continue;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            const int length = utf8_sequence(p, end);
            if (length == 0) return step::unreadable;
            if (length < 0) {
                stop = step::more;
                break;
            }
            p += length;
            continue;
        }
        return step::unreadable;  // a control character
    }
    if (p == end) stop = step::more;
    if (changed) {
        decoded_.append(unchanged, static_cast<std::size_t>(p - unchanged));
        handler_.character_data(decoded_);
    } else if (p > at) {
        handler_.character_data(std::string_view(at, static_cast<std::size_t>(p - at)));
    }
    at = p;
    return stop;
}

markup_scanner::step markup_scanner::tag(char*& at, char* end) {
    if (end - at < 2) return step::more;
    if (at[1] == '/') {
        const char* p = at;
        const step s = end_tag(p, end);
        at += p - at;
        return s;
    }
    char* p = at + 1;
    if (!is_name_start(*p)) return step::unreadable;  // comments, CDATA, instructions
    while (p < end && is_name_char(*p)) ++p;
    const std::string_view name(at + 1, static_cast<std::size_t>(p - at - 1));

    struct attribute {
        char* name;
        std::size_t name_length;
        char* value;
        char* value_end;
    };
    std::array<attribute, max_attributes> found;
    std::size_t count = 0;
    bool empty = false;
    for (;;) {
        const char* space = p;
        while (p < end && is_space(*p)) ++p;
        if (p == end) return step::more;
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/') {
            if (p + 1 == end) return step::more;
            if (p[1] != '>') return step::unreadable;
            p += 2;
            empty = true;
            break;
        }
        if (p == space || !is_name_start(*p) || count == found.size()) return step::unreadable;
        attribute& a = found[count++];
        a.name = p;
        while (p < end && is_name_char(*p)) ++p;
        a.name_length = static_cast<std::size_t>(p - a.name);
        while (p < end && is_space(*p)) ++p;
        if (p == end) return step::more;
        if (*p != '=') return step::unreadable;
        ++p;
        while (p < end && is_space(*p)) ++p;
        if (p == end) return step::more;
        const char quote = *p;
        if (quote != '"' && quote != '\'') return step::unreadable;
        a.value = ++p;
        // Values whose white space or references expat would rewrite are left to it; text
        // beyond ASCII (a font named 宋体) must be well-formed UTF-8.
        while (p < end && *p != quote) {
            if (is(*p, value_char)) {
                ++p;
                continue;
            }
            if (static_cast<unsigned char>(*p) < 0x80) return step::unreadable;
            const int length = utf8_sequence(p, end);
            if (length == 0) return step::unreadable;
            if (length < 0) return step::more;
            p += length;
        }
        if (p == end) return step::more;
        a.value_end = p++;
        const std::string_view this_name(a.name, a.name_length);
        for (std::size_t i = 0; i + 1 < count; ++i) {
            if (std::string_view(found[i].name, found[i].name_length) == this_name) {
                return step::unreadable;
            }
        }
    }
    if (static_cast<std::size_t>(outer_depth_) + depth_ + 1 >
        static_cast<std::size_t>(max_element_depth)) {
        return step::unreadable;
    }
    // The whole tag is read: its attributes become expat's null-terminated pairs in place.
    for (std::size_t i = 0; i < count; ++i) {
        found[i].name[found[i].name_length] = '\0';
        *found[i].value_end = '\0';
        attributes_[2 * i] = found[i].name;
        attributes_[2 * i + 1] = found[i].value;
    }
    attributes_[2 * count] = nullptr;
    at = p;
    const std::string_view local = without_prefix(name);
    handler_.start_element(local, attributes_.data());
    if (empty) {
        handler_.end_element(local);
    } else {
        if (depth_ == open_.size()) open_.emplace_back();
        open_[depth_++].assign(name);
    }
    return step::done;
}

markup_scanner::step markup_scanner::end_tag(const char*& at, const char* end) {
    // The section's own end tag is left to expat, with what follows it.
    if (depth_ == 0) return step::section_end;
    const char* p = at + 2;
    if (p == end) return step::more;
    if (!is_name_start(*p)) return step::unreadable;
    while (p < end && is_name_char(*p)) ++p;
    const std::string_view name(at + 2, static_cast<std::size_t>(p - at - 2));
    while (p < end && is_space(*p)) ++p;
    if (p == end) return step::more;
    const std::string& opened = open_[depth_ - 1];
    if (*p != '>' || name.size() != opened.size() ||
        !std::equal(name.begin(), name.end(), opened.begin())) {
        return step::unreadable;
    }
    --depth_;
    at = p + 1;
    handler_.end_element(without_prefix(name));
    return step::done;
}

}  // namespace quillmere::xlsx
