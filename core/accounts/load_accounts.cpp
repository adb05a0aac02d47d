#include "core/accounts/load_accounts.hpp"

#include <new>
#include <optional>
#include <string>

#include "core/accounts/csv_reader.hpp"
#include "core/accounts/file_bytes.hpp"
#include "core/accounts/text_list.hpp"
#include "core/accounts/xls/xls_reader.hpp"
#include "core/accounts/xlsx/xlsx_reader.hpp"
#include "core/reconcile/parallel.hpp"
#include "core/utf8_path.hpp"

namespace quillmere {
namespace {

enum class list_format { text, csv, xlsx, xls };

// The extension runs from the name's last full stop; full stops that open the name do not
// start one (".txt" alone has none).
std::optional<list_format> format_of(const std::filesystem::path& path) {
    const std::string name = utf8_text(path.filename());
    const std::size_t body = name.find_first_not_of('.');
    if (body == std::string::npos) return std::nullopt;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < body) return std::nullopt;
    std::string extension = name.substr(dot);
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (extension == ".txt") return list_format::text;
    if (extension == ".csv") return list_format::csv;
    if (extension == ".xlsx") return list_format::xlsx;
    if (extension == ".xls") return list_format::xls;
    return std::nullopt;
}

account_list load_by_format(const std::filesystem::path& path, list_format format) {
    switch (format) {
        case list_format::text:
            return read_text_file(path);
        case list_format::csv:
            return read_csv_list(read_file_bytes(path), display_name(path));
        case list_format::xlsx:
            return read_xlsx_list(path);
        case list_format::xls:
            return read_xls_list(path);
    }
    throw load_error("不支持的文件格式，只支持 TXT / CSV / XLSX / XLS");
}

}  // namespace

account_list load_accounts(const std::filesystem::path& path) {
    // Before the extension: a folder given with a trailing separator has no file name at all.
    require_regular_file(path);
    const auto format = format_of(path);
    if (!format) throw load_error("不支持的文件格式，只支持 TXT / CSV / XLSX / XLS");
    try {
        return load_by_format(path, *format);
    } catch (const list_limit_error& e) {
        throw load_error("文件“" + display_name(path) + "”" + e.what());
    } catch (const load_error&) {
        throw;
    } catch (const work_cancelled&) {
        throw;  // nobody waits for the list any more: no message to show
    } catch (const std::bad_alloc&) {
        throw load_error("内存不足，无法读取文件“" + display_name(path) + "”");
    } catch (const std::exception& e) {
        throw load_error("读取文件“" + display_name(path) + "”失败：" + e.what());
    }
}

}  // namespace quillmere
