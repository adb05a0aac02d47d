#include "core/accounts/utf8_check.hpp"

#include <unicode/ucnv.h>

#include <memory>
#include <vector>

#include "core/accounts/load_error.hpp"
#include "core/accounts/utf8.hpp"

namespace quillmere {
namespace {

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

}  // namespace

void require_utf8(std::string_view bytes, const std::string& file_name) {
    const auto bad = utf8::first_invalid(bytes);
    if (!bad) return;
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < *bad; ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
            line_start = i + 1;
        }
    }
    std::string message = "文件“" + file_name + "”不是 UTF-8 编码：第 " + std::to_string(line) +
                          " 行第 " + std::to_string(*bad - line_start + 1) + " 个字节无法解码。";
    if (decodes_as_gb18030(bytes)) {
        message += "它看起来是 GBK/GB18030 编码的文件，请另存为 UTF-8 编码后再导入。";
    } else {
        message += "请另存为 UTF-8 编码后再导入。";
    }
    throw load_error(message);
}

}  // namespace quillmere
