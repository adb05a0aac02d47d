#include "core/accounts/normalize_account.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <limits>

#include "core/accounts/utf8.hpp"
#include "core/engine_error.hpp"

namespace quillmere {
namespace {

constexpr bool is_trimmed_whitespace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_deleted_invisible(char32_t c) {
    return c == 0x200B || c == 0xFEFF || c == 0xA0 || c == 0x09 || c == 0x0D || c == 0x0A;
}

bool is_trimmed_punctuation(char32_t c) {
    switch (c) {
        case 0x20:
        case 0x2C:
        case 0xFF0C:
        case 0x2E:
        case 0x3002:
        case 0x3B:
        case 0xFF1B:
        case 0x3A:
        case 0xFF1A:
        case 0x7C:
        case 0x2F:
        case 0x5C:
        case 0x5B:
        case 0x5D:
        case 0x28:
        case 0x29:
        case 0xFF08:
        case 0xFF09:
        case 0x3C:
        case 0x3E:
        case 0x300A:
        case 0x300B:
            return true;
        default:
            return false;
    }
}

bool is_decimal_digit(char32_t c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

// The steps after normalisation work on any string of code points: `char` for the ASCII fast
// path, `char32_t` otherwise.
template <class Char>
char32_t code_point(Char c) {
    if constexpr (sizeof(Char) == 1) {
        return static_cast<unsigned char>(c);
    } else {
        return c;
    }
}

template <class Char, class Pred>
void trim(std::basic_string<Char>& s, Pred pred) {
    const auto keep = [&](Char c) { return !pred(code_point(c)); };
    const auto last = std::find_if(s.rbegin(), s.rend(), keep).base();
    s.erase(last, s.end());
    const auto first = std::find_if(s.begin(), s.end(), keep);
    s.erase(s.begin(), first);
}

template <class Char, class Pred>
void erase_all(std::basic_string<Char>& s, Pred pred) {
    std::erase_if(s, [&](Char c) { return pred(code_point(c)); });
}

// digits "." zeros  ->  digits
template <class Char>
void cut_zero_decimals(std::basic_string<Char>& s) {
    const auto point = s.find(Char('.'));
    if (point == std::basic_string<Char>::npos || point == 0 || point + 1 == s.size()) return;
    for (std::size_t i = 0; i < point; ++i) {
        if (!is_decimal_digit(code_point(s[i]))) return;
    }
    for (std::size_t i = point + 1; i < s.size(); ++i) {
        if (s[i] != Char('0')) return;
    }
    s.resize(point);
}

template <class Char>
void clean_normalized(std::basic_string<Char>& s) {
    trim(s, is_trimmed_whitespace);
    erase_all(s, is_deleted_invisible);
    trim(s, [](char32_t c) { return c == U'\''; });
    trim(s, [](char32_t c) { return c == U'"'; });
    trim(s, is_trimmed_punctuation);
    erase_all(s, [](char32_t c) { return c == U' '; });
    cut_zero_decimals(s);
}

// ASCII characters that no cleaning step touches.
enum class byte_kind : unsigned char { special, inert, whitespace };

constexpr std::array<byte_kind, 256> byte_kinds = [] {
    std::array<byte_kind, 256> kinds{};
    for (int c = 0x21; c < 0x7F; ++c) kinds[c] = byte_kind::inert;
    for (char c : std::string_view("'\",.;:|/\\[]()<>"))
        kinds[static_cast<unsigned char>(c)] = byte_kind::special;
    for (int c = 0; c < 0x80; ++c) {
        if (is_trimmed_whitespace(static_cast<char32_t>(c))) kinds[c] = byte_kind::whitespace;
    }
    return kinds;
}();

byte_kind kind_of(char c) { return byte_kinds[static_cast<unsigned char>(c)]; }

const icu::Normalizer2& nfkc() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status) || instance == nullptr) {
        throw engine_error(engine_fault::normalization_missing);
    }
    return *instance;
}

// Long values are normalised a piece at a time, so that one that grows past `max_code_points`
// is dropped before it has all been expanded (NFKC makes 18 code points of U+FDFA).
constexpr std::size_t piece_bytes = std::size_t{1} << 16;

// Where a piece of `raw` that would end at `end` may end: not inside a UTF-8 sequence. After
// three continuation bytes no well-formed sequence is left open, and ill-formed bytes become
// one U+FFFD each wherever they are cut.
std::size_t piece_end(std::string_view raw, std::size_t end) {
    for (int i = 0; i < 3 && end < raw.size(); ++i) {
        if ((static_cast<unsigned char>(raw[end]) & 0xC0) != 0x80) break;
        ++end;
    }
    return end;
}

// NFKC of `raw` as code points; nothing once it has more than `max_code_points`.
std::optional<std::u32string> nfkc_code_points(std::string_view raw, std::size_t max_code_points) {
    static const icu::Normalizer2& normalizer = nfkc();
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString normalized;
    for (std::size_t at = 0; at < raw.size() && U_SUCCESS(status);) {
        const std::size_t end = piece_end(raw, std::min(raw.size(), at + piece_bytes));
        const icu::UnicodeString piece = icu::UnicodeString::fromUTF8(
            icu::StringPiece(raw.data() + at, static_cast<int32_t>(end - at)));
        if (at == 0) {
            normalized = normalizer.normalize(piece, status);
        } else {
            normalizer.normalizeSecondAndAppend(normalized, piece, status);
        }
        // A code point takes one or two UTF-16 units.
        if (static_cast<std::size_t>(normalized.length()) / 2 > max_code_points) {
            return std::nullopt;
        }
        at = end;
    }
    std::u32string out;
    if (U_FAILURE(status)) return out;
    if (static_cast<std::size_t>(normalized.length()) > max_code_points &&
        static_cast<std::size_t>(normalized.countChar32()) > max_code_points) {
        return std::nullopt;
    }
    out.reserve(static_cast<std::size_t>(normalized.length()));
    for (int32_t i = 0; i < normalized.length(); i = normalized.moveIndex32(i, 1)) {
        out.push_back(static_cast<char32_t>(normalized.char32At(i)));
    }
    return out;
}

}  // namespace

std::string normalize_account(std::optional<std::string_view> raw) {
    if (!raw) return {};
    return *normalize_account_within(*raw, std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> normalize_account_within(std::string_view raw,
                                                    std::size_t max_code_points) {
    if (const auto clean = cleaned_without_copy(raw)) {
        if (raw.size() > max_code_points) return std::nullopt;
        return std::string(*clean);
    }
    if (utf8::is_ascii(raw)) {
        // NFKC leaves ASCII unchanged.
        if (raw.size() > max_code_points) return std::nullopt;
        std::string s(raw);
        clean_normalized(s);
        return s;
    }
    std::optional<std::u32string> s = nfkc_code_points(raw, max_code_points);
    if (!s) return std::nullopt;
    clean_normalized(*s);
    return utf8::encode(*s);
}

}  // namespace quillmere

namespace quillmere {

std::optional<std::string_view> cleaned_without_copy(std::string_view raw) {
    std::size_t begin = 0, end = raw.size();
    while (begin < end && kind_of(raw[begin]) == byte_kind::whitespace) ++begin;
    while (end > begin && kind_of(raw[end - 1]) == byte_kind::whitespace) --end;
    for (std::size_t i = begin; i < end; ++i) {
        if (kind_of(raw[i]) != byte_kind::inert) return std::nullopt;
    }
    return raw.substr(begin, end - begin);
}

bool is_blank_account_text(std::string_view text) {
    if (utf8::is_ascii(text)) {
        return std::all_of(text.begin(), text.end(), [](char c) {
            return is_trimmed_whitespace(static_cast<unsigned char>(c));
        });
    }
    const std::u32string code_points = utf8::decode(text);
    return std::all_of(code_points.begin(), code_points.end(), is_trimmed_whitespace);
}

}  // namespace quillmere
