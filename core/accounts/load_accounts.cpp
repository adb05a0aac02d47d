#include "core/accounts/load_accounts.hpp"

#include <new>
#include <optional>
#include <string>

#include "core/accounts/csv_reader.hpp"
#include "core/accounts/file_bytes.hpp"
#include "core/accounts/gb18030.hpp"
#include "core/accounts/text_list.hpp"
#include "core/accounts/xls/xls_reader.hpp"
#include "core/accounts/xlsx/xlsx_reader.hpp"
#include "core/file_extension.hpp"
#include "core/message_text.hpp"
#include "core/reconcile/parallel.hpp"

namespace quillmere {
namespace {

enum class list_format { text, csv, xlsx, xls };

std::optional<list_format> format_of(const std::filesystem::path& path) {
    const std::string extension = extension_of(path);
    if (extension == ".txt") return list_format::text;
    if (extension == ".csv") return list_format::csv;
    if (extension == ".xlsx") return list_format::xlsx;
    if (extension == ".xls") return list_format::xls;
    return std::nullopt;
}

// Choices that a file of this format cannot have are refused before it is read.
void require_fitting_choices(list_format format, const load_options& options,
                             const std::string& name) {
    const bool workbook = format == list_format::xlsx || format == list_format::xls;
    if (options.column && format == list_format::text) {
        throw choice_error("“" + name + "”是文本文件，每行一个账号，没有列可以选择");
    }
    if (options.sheet && !workbook) {
        throw choice_error("“" + name + "”不是工作簿，没有工作表可以选择");
    }
    if (options.encoding != text_encoding::utf8 && workbook) {
        throw choice_error("“" + name + "”是工作簿，不能选择编码：工作簿里的文字自带编码");
    }
}

// The file's text as UTF-8: as it is, or converted from the encoding chosen.
std::string text_of(std::string bytes, const load_options& options, const std::string& name) {
    if (options.encoding == text_encoding::gb18030) return gb18030_to_utf8(bytes, name);
    return bytes;
}

account_list load_by_format(const std::filesystem::path& path, list_format format,
                            const load_options& options) {
    const std::string name = display_name(path);
    account_list list;
    switch (format) {
        case list_format::text:
            list = options.encoding == text_encoding::utf8
                       ? read_text_file(path)
                       : read_text_list(text_of(read_file_bytes(path), options, name), name);
            break;
        case list_format::csv:
            list =
                read_csv_list(text_of(read_file_bytes(path), options, name), name, options.column);
            break;
        case list_format::xlsx:
            return read_xlsx_list(path, options);
        case list_format::xls:
            return read_xls_list(path, options);
    }
    list.encoding = options.encoding;
    return list;
}

template <class Read>
account_list reporting_failures(const std::string& name, Read read) {
    try {
        return read();
    } catch (const list_limit_error& e) {
        throw load_error("文件“" + name + "”" + e.what());
    } catch (const load_error&) {
        throw;
    } catch (const work_cancelled&) {
        throw;  // nobody waits for the list any more: no message to show
    } catch (const std::bad_alloc&) {
        throw load_error("内存不足，无法读取文件“" + name + "”");
    } catch (...) {
        throw load_error("读取文件“" + name + "”失败：" + describe_current_exception());
    }
}

}  // namespace

account_list load_accounts(const std::filesystem::path& path, const load_options& options) {
    // Before the extension: a folder given with a trailing separator has no file name at all.
    require_regular_file(path);
    const auto format = format_of(path);
    if (!format) throw load_error("不支持的文件格式，只支持 TXT / CSV / XLSX / XLS");
    require_fitting_choices(*format, options, display_name(path));
    return reporting_failures(display_name(path),
                              [&] { return load_by_format(path, *format, options); });
}

account_list load_text_lines(std::string_view bytes, const std::string& name,
                             const load_options& options) {
    require_fitting_choices(list_format::text, options, name);
    return reporting_failures(name, [&] {
        account_list list = options.encoding == text_encoding::utf8
                                ? read_text_list(bytes, name)
                                : read_text_list(gb18030_to_utf8(bytes, name), name);
        list.encoding = options.encoding;
        return list;
    });
}

}  // namespace quillmere
