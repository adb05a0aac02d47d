#include "core/accounts/pasted_list.hpp"

#include <cstdio>
#include <new>
#include <string>

#include "core/accounts/csv_reader.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/text_list.hpp"
#include "core/accounts/utf8.hpp"

namespace quillmere {
namespace {

constexpr const char* clipboard = "剪贴板";

// Copied cells and lines of text hold tabs and line breaks, never other control characters:
// those are bytes of a file or an image pasted as text.
void require_text(std::string_view text) {
    if (utf8::first_invalid(text)) throw load_error("剪贴板里的内容不是有效的文字，无法导入");
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n' || (byte == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
        } else if ((byte < 0x20 && byte != '\t' && byte != '\r') || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", byte);
            throw load_error("剪贴板里的内容第 " + std::to_string(line) + " 行有控制字符（" + code +
                             "），不像是复制的号码或表格，没有导入");
        }
    }
}

account_list read_text(std::string_view text, const load_options& options) {
    if (text.find('\t') == std::string_view::npos) {
        if (options.column) {
            throw choice_error("剪贴板里的内容没有制表符，是每行一个号码，没有列可以选择");
        }
        return read_text_list(text, clipboard);
    }
    return read_table_text(text, {'\t', clipboard, "剪贴板内容", "剪贴板里只有空行，没有表头行"},
                           options.column);
}

}  // namespace

account_list read_pasted_list(std::string_view text, const load_options& options) {
    if (options.sheet) throw choice_error("剪贴板里的内容不是工作簿，没有工作表可以选择");
    if (options.encoding != text_encoding::utf8) {
        throw choice_error("剪贴板里的内容已经是文字，不能选择编码");
    }
    if (text.size() > max_pasted_bytes) {
        throw load_error("剪贴板里的文字太多（超过 " + std::to_string(max_pasted_bytes >> 20) +
                         " MB），不像是一份账号名单；请保存成文件后再导入");
    }
    require_text(text);
    try {
        account_list list = read_text(text, options);
        list.accounts.origins.pasted = true;
        return list;
    } catch (const list_limit_error& e) {
        throw load_error(std::string("剪贴板里的内容") + e.what());
    } catch (const std::bad_alloc&) {
        throw load_error("内存不足，无法读取剪贴板里的内容");
    }
}

}  // namespace quillmere
