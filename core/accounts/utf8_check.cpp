#include "core/accounts/utf8_check.hpp"

#include <unicode/ucnv.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/accounts/load_error.hpp"
#include "core/accounts/utf8.hpp"

namespace quillmere {
namespace {

constexpr const char* save_as_utf8 =
    "请在原程序中另存为 UTF-8 编码后再导入（Excel：另存为“CSV UTF-8（逗号分隔）”；"
    "记事本：另存为时编码选“UTF-8”）。";

bool decodes_as_gb18030(std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("GB18030", &status),
                                                                 &ucnv_close);
    if (U_FAILURE(status)) return false;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    if (U_FAILURE(status)) return false;
    const char* source = bytes.data();
    const char* const source_end = bytes.data() + bytes.size();
    std::vector<UChar> buffer(1 << 14);
    while (true) {
        UChar* target = buffer.data();
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter.get(), &target, buffer.data() + buffer.size(), &source, source_end,
                       nullptr, true, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) continue;
        return U_SUCCESS(status);
    }
}

bool is_ascii_letter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

struct text_position {
    std::size_t line;
    std::size_t byte;  // 1-based, within the line
};

text_position position_of(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
            line_start = i + 1;
        }
    }
    return {line, offset - line_start + 1};
}

std::string where(std::string_view bytes, std::size_t offset) {
    const text_position at = position_of(bytes, offset);
    return "第 " + std::to_string(at.line) + " 行第 " + std::to_string(at.byte) + " 个字节";
}

// Text in a Western code page often decodes as GB18030 too: an accented letter and the ASCII
// byte after it make one rare character. Chinese text is made of common characters, two bytes
// from 0xA1 to 0xFE each (the GB2312 area), which Western text reaches only with two accented
// letters in a row inside a word ("ção"), so such a pair between ASCII letters does not count.
// Bytes read as Chinese when they decode and four in five of their characters outside ASCII
// are common ones.
bool reads_as_chinese_gb18030(std::string_view bytes) {
    if (!decodes_as_gb18030(bytes)) return false;
    const auto byte = [&](std::size_t i) {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    };
    std::size_t characters = 0;
    std::size_t common = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        ++characters;
        const unsigned char second = byte(i + 1);
        if (second >= 0x30 && second <= 0x39) {  // four-byte sequence: rare characters
            i += 4;
            continue;
        }
        const bool in_word = i > 0 && is_ascii_letter(byte(i - 1)) && is_ascii_letter(byte(i + 2));
        if (lead >= 0xA1 && second >= 0xA1 && !in_word) ++common;
        i += 2;
    }
    return characters > 0 && common * 5 >= characters * 4;
}

}  // namespace

void require_utf8(std::string_view bytes, const std::string& file_name) {
    const std::string file = "文件“" + file_name + "”";
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        throw load_error(file +
                         "是 UTF-16 编码（开头有 UTF-16 的字节顺序标记；记事本的“Unicode”和 Excel "
                         "的“Unicode 文本”都是这种编码），不是 UTF-8。" +
                         save_as_utf8);
    }
    if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size())) {
        const auto offset = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data());
        throw load_error(
            file + where(bytes, offset) +
            "是空字符（NUL），文本文件和 CSV 文件中不应有空字符：它很可能是没有字节顺序"
            "标记的 UTF-16 编码文件，不是 UTF-8。" +
            save_as_utf8);
    }
    const auto bad = utf8::first_invalid(bytes);
    if (!bad) return;
    std::string message = file + "不是 UTF-8 编码：" + where(bytes, *bad) + "无法解码。";
    if (reads_as_chinese_gb18030(bytes)) {
        message += "它看起来是 GBK/GB18030 编码的文件，请另存为 UTF-8 编码后再导入。";
    } else {
        message += std::string("它可能是用其他编码（例如西文的 Windows-1252 / Latin-1）保存的。") +
                   save_as_utf8;
    }
    throw not_utf8_error(message);
}

}  // namespace quillmere
