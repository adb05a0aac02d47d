#include "core/accounts/xls/biff_strings.hpp"

#include <algorithm>

#include "core/accounts/utf8.hpp"
#include "core/accounts/xls/little_endian.hpp"
#include "core/accounts/xls/xls_problem.hpp"

namespace quillmere::xls {
namespace {

constexpr std::uint8_t wide_characters = 0x01;
constexpr std::uint8_t has_phonetic_data = 0x04;
constexpr std::uint8_t has_rich_text = 0x08;
constexpr char32_t replacement = 0xFFFD;

xls_problem cut_string() { return xls_problem("工作簿数据已损坏（文字记录不完整）"); }

// UTF-16 units to UTF-8; a surrogate pair may arrive in two pieces, an unpaired surrogate
// becomes U+FFFD.
class utf16_to_utf8 {
  public:
    void add(char16_t unit) {
        if (high_ != 0) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                utf8::append(out_, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
                high_ = 0;
                return;
            }
            utf8::append(out_, replacement);
            high_ = 0;
        }
        if (unit < 0x80) {
            out_.push_back(static_cast<char>(unit));
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            high_ = unit;
        } else {
            utf8::append(out_, unit >= 0xDC00 && unit <= 0xDFFF ? replacement : unit);
        }
    }

    // 8-bit characters: Latin-1.
    void add_narrow(std::string_view bytes) {
        while (!bytes.empty()) {
            const auto ascii_end =
                std::find_if(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
            const auto ascii = static_cast<std::size_t>(ascii_end - bytes.begin());
            if (ascii > 0 && high_ == 0) {
                out_.append(bytes.substr(0, ascii));
            } else {
                add(static_cast<unsigned char>(bytes[0]));
                bytes.remove_prefix(1);
                continue;
            }
            bytes.remove_prefix(ascii);
        }
    }

    std::string take() {
        if (high_ != 0) utf8::append(out_, replacement);
        high_ = 0;
        return std::move(out_);
    }

  private:
    std::string out_;
    char32_t high_ = 0;
};

}  // namespace

continued_data::continued_data(const std::vector<std::string_view>& segments)
    : segments_(segments) {
    if (segments_.empty()) throw cut_string();
}

bool continued_data::next_segment() {
    if (segment_ + 1 >= segments_.size()) return false;
    ++segment_;
    pos_ = 0;
    return true;
}

bool continued_data::at_end() {
    while (pos_ == segments_[segment_].size()) {
        if (!next_segment()) return true;
    }
    return false;
}

std::uint8_t continued_data::u8() {
    if (at_end()) throw cut_string();
    return static_cast<std::uint8_t>(segments_[segment_][pos_++]);
}

std::uint16_t continued_data::u16() {
    const std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | u8() << 8);
}

std::uint32_t continued_data::u32() {
    const std::uint32_t low = u16();
    return low | static_cast<std::uint32_t>(u16()) << 16;
}

void continued_data::skip(std::size_t count) {
    while (count > 0) {
        if (at_end()) throw cut_string();
        const std::size_t step = std::min(count, segments_[segment_].size() - pos_);
        pos_ += step;
        count -= step;
    }
}

std::string continued_data::unicode_characters(std::size_t count, bool wide) {
    utf16_to_utf8 text;
    while (count > 0) {
        // Each record the characters run on into restates their width; some writers leave a
        // record with that byte alone, and the characters go on in the next.
        if (pos_ == segments_[segment_].size()) {
            if (!next_segment()) throw cut_string();
            wide = (u8() & wide_characters) != 0;
            continue;
        }
        const std::string_view here = segments_[segment_].substr(pos_);
        const std::size_t width = wide ? 2 : 1;
        const std::size_t n = std::min(count, here.size() / width);
        if (n == 0) throw cut_string();  // a character split between two records
        if (wide) {
            for (std::size_t i = 0; i < n; ++i) {
                text.add(static_cast<char16_t>(static_cast<unsigned char>(here[2 * i]) |
                                               static_cast<unsigned char>(here[2 * i + 1]) << 8));
            }
        } else {
            text.add_narrow(here.substr(0, n));
        }
        pos_ += n * width;
        count -= n;
    }
    return text.take();
}

std::optional<std::string_view> continued_data::plain_string() {
    if (at_end()) return std::nullopt;
    const std::string_view here = segments_[segment_].substr(pos_);
    if (here.size() < 3 || here[2] != 0) return std::nullopt;
    const std::size_t count = little_endian::u16(here, 0);
    if (here.size() - 3 < count) return std::nullopt;
    const std::string_view characters = here.substr(3, count);
    if (std::any_of(characters.begin(), characters.end(), [](char c) { return (c & 0x80) != 0; })) {
        return std::nullopt;
    }
    pos_ += 3 + count;
    return characters;
}

std::string continued_data::string(std::size_t count_bytes, const string_encoding& encoding) {
    if (encoding.unicode && count_bytes == 2) {
        if (const auto plain = plain_string()) return std::string(*plain);
    }
    const std::size_t count = count_bytes == 1 ? u8() : u16();
    // Some writers leave out the option byte of an empty text that ends its record.
    if (count == 0 && at_end()) return {};
    if (!encoding.unicode) {
        std::string bytes;
        while (bytes.size() < count) {
            if (at_end()) throw cut_string();
            const std::size_t step =
                std::min(count - bytes.size(), segments_[segment_].size() - pos_);
            bytes.append(segments_[segment_].substr(pos_, step));
            pos_ += step;
        }
        return encoding.codepage.decode(bytes);
    }
    const std::uint8_t options = u8();
    const std::size_t runs = (options & has_rich_text) != 0 ? u16() : 0;
    const std::size_t phonetic_bytes = (options & has_phonetic_data) != 0 ? u32() : 0;
    std::string text = unicode_characters(count, (options & wide_characters) != 0);
    skip(4 * runs);
    skip(phonetic_bytes);
    return text;
}

}  // namespace quillmere::xls
