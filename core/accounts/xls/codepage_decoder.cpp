#include "core/accounts/xls/codepage_decoder.hpp"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>

#include "core/accounts/xls/xls_problem.hpp"

namespace quillmere::xls {
namespace {

// gnumeric writes Excel 95 files with this code page and the strings' bytes in UTF-16LE.
constexpr std::uint16_t utf16_codepage = 1200;

// ICU names for the code page numbers of CODEPAGE records; the Windows tables, not IBM's.
std::string converter_name(std::uint16_t codepage) {
    switch (codepage) {
        case 367:
            return "US-ASCII";
        case 874:
        case 936:
        case 949:
        case 950:
            return "windows-" + std::to_string(codepage) + "-2000";
        case 932:
            return "ibm-943_P15A-2003";
        case utf16_codepage:
            return "UTF-16LE";
        case 10000:
        case 32768:
            return "macintosh";
        case 32769:
            return "windows-1252";
        default:
            if (codepage >= 1250 && codepage <= 1258) return "windows-" + std::to_string(codepage);
            return "cp" + std::to_string(codepage);
    }
}

}  // namespace

void codepage_decoder::closer::operator()(UConverter* converter) const { ucnv_close(converter); }

codepage_decoder::codepage_decoder(std::uint16_t codepage)
    : ascii_compatible_(codepage != utf16_codepage) {
    UErrorCode status = U_ZERO_ERROR;
    converter_.reset(ucnv_open(converter_name(codepage).c_str(), &status));
    if (U_FAILURE(status) || !converter_) {
        throw xls_problem("工作簿使用了无法识别的字符编码（代码页 " + std::to_string(codepage) +
                          "）");
    }
}

std::string codepage_decoder::decode(std::string_view bytes) const {
    if (ascii_compatible_ &&
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
        return std::string(bytes);
    }
    // No code page of a workbook makes more than two UTF-16 units of one byte.
    std::u16string units(2 * bytes.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t unit_count =
        ucnv_toUChars(converter_.get(), units.data(), static_cast<int32_t>(units.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) throw xls_problem("工作簿里的文字无法按其字符编码转换");
    std::string out(3 * static_cast<std::size_t>(unit_count) + 1, '\0');
    int32_t length = 0;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, units.data(),
                       unit_count, 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) throw xls_problem("工作簿里的文字无法按其字符编码转换");
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace quillmere::xls
