/*
 * Converts GB18030 bytes to UTF-8 by way of UTF-16, which is what ICU's converter gives out.
 * gb18030_to_utf8 fills a fixed buffer of units again and again, and append_utf8 adds each fill to
 * the result. The first sequence that cannot be decoded ends the work, and `where` turns its
 * offset into a line and byte for the message.
 */
#include "core/accounts/gb18030.hpp"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>
#include <new>
#include <vector>

#include "core/accounts/load_error.hpp"

namespace quillmere {
namespace {

using converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

// The line and byte of `offset`, as the operator counts them: LF, CRLF and a lone CR end lines
// (no byte of a GB18030 sequence but its first can be one of them).
std::string where(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
            line_start = i + 1;
        }
    }
    return "第 " + std::to_string(line) + " 行第 " + std::to_string(offset - line_start + 1) +
           " 个字节";
}

void append_utf8(std::string& out, const UChar* units, std::size_t count) {
    if (count == 0) return;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const std::size_t at = out.size();
    // Three UTF-8 bytes at most for each UTF-16 unit.
    out.resize(at + 3 * count);
    u_strToUTF8(out.data() + at, static_cast<int32_t>(3 * count), &length, units,
                static_cast<int32_t>(count), &status);
    if (U_FAILURE(status)) throw std::bad_alloc();
    // Cut back from the worst case to what was written.
    out.resize(at + static_cast<std::size_t>(length));
}

}  // namespace

std::string gb18030_to_utf8(std::string_view bytes, const std::string& file_name) {
    UErrorCode status = U_ZERO_ERROR;
    const converter gb18030(ucnv_open("GB18030", &status), &ucnv_close);
    if (U_FAILURE(status)) throw load_error("无法按 GB18030 编码读取文件“" + file_name + "”");
    // By default ICU puts U+FFFD for bytes it cannot decode and goes on. Stopping instead lets the
    // operator be told where they are.
    ucnv_setToUCallBack(gb18030.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::string out;
    // A two-byte Chinese character commonly takes three bytes in UTF-8, hence half as much again.
    out.reserve(bytes.size() + bytes.size() / 2);
    std::vector<UChar> buffer(1 << 15);
    const char* source = bytes.data();
    const char* const end = bytes.data() + bytes.size();
    while (true) {
        UChar* target = buffer.data();
        // ICU functions do nothing when handed a failed status, and the overflow of the last round
        // counts as one.
        status = U_ZERO_ERROR;
        // `source` moves on from call to call. The flush flag is true because all the input is
        // here, so a sequence cut short at the end is an error.
        ucnv_toUnicode(gb18030.get(), &target, buffer.data() + buffer.size(), &source, end, nullptr,
                       true, &status);
        append_utf8(out, buffer.data(), static_cast<std::size_t>(target - buffer.data()));
        if (status == U_BUFFER_OVERFLOW_ERROR) continue;
        if (U_SUCCESS(status)) return out;
        if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
        char invalid[8];
        int8_t invalid_length = sizeof invalid;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(gb18030.get(), invalid, &invalid_length, &ignored);
        // `source` already stands past the refused bytes: at 12 with two of them, the sequence
        // began at 10.
        const auto offset = static_cast<std::size_t>(source - bytes.data()) -
                            static_cast<std::size_t>(U_SUCCESS(ignored) ? invalid_length : 0);
        throw load_error("文件“" + file_name + "”按 GB18030 编码也无法读取：" +
                         where(bytes, offset) + "无法解码，它可能是用其他编码保存的");
    }
}

}  // namespace quillmere
