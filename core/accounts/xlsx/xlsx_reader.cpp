#include "core/accounts/xlsx/xlsx_reader.hpp"

#include <optional>
#include <vector>

#include "core/accounts/file_bytes.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/sheet_choice.hpp"
#include "core/accounts/table.hpp"
#include "core/accounts/xlsx/date_styles.hpp"
#include "core/accounts/xlsx/shared_strings.hpp"
#include "core/accounts/xlsx/sheet_probe.hpp"
#include "core/accounts/xlsx/sheet_rows.hpp"
#include "core/accounts/xlsx/workbook_layout.hpp"
#include "core/accounts/xlsx/workbook_limits.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"
#include "core/accounts/xlsx/workbook_zip.hpp"

namespace quillmere {
namespace {

// The first worksheet after the one read that holds data.
std::optional<std::size_t> sheet_with_data(const xlsx::workbook_zip& zip,
                                           const xlsx::workbook_layout& layout) {
    for (std::size_t i = 0; i < layout.sheets.size(); ++i) {
        const auto& sheet = layout.sheets[i];
        if (i != layout.sheet && sheet.kind == sheet_kind::worksheet &&
            xlsx::sheet_has_data(zip, sheet.part)) {
            return i;
        }
    }
    return std::nullopt;
}

// Styles first: their parser's table of number formats is gone before the shared strings come.
account_list read_workbook(const xlsx::workbook_zip& zip, const load_options& options,
                           xlsx::markup_reading reading) {
    const xlsx::workbook_layout layout = xlsx::find_workbook_layout(zip, options.sheet);
    const xlsx::date_styles styles =
        layout.styles_part ? xlsx::read_date_styles(zip, *layout.styles_part) : xlsx::date_styles();
    const std::uint64_t max_text = xlsx::max_workbook_text_bytes(zip.size());
    const xlsx::shared_strings strings =
        layout.shared_strings_part
            ? xlsx::read_shared_strings(zip, *layout.shared_strings_part, max_text, reading)
            : xlsx::shared_strings();
    table_collector table(options.column);
    table.limit_text(static_cast<std::size_t>(max_text - strings.bytes()));
    xlsx::read_sheet_rows(zip, layout.sheet_part,
                          {layout.sheet_name, strings, styles, layout.date1904, reading}, table);
    // The first worksheet's emptiness keeps its plain words; a sheet asked for by name or
    // number is named.
    if (table.empty() && options.sheet) {
        throw xlsx::workbook_problem("第 " + std::to_string(layout.sheet + 1) + " 张工作表“" +
                                     layout.sheet_name + "”是空的，没有可以读取的单元格");
    }
    if (table.empty() && layout.sheets.size() > 1) {
        throw empty_first_sheet_error("表格没有列", xlsx::sheet_offers(layout.sheets), layout.sheet,
                                      sheet_with_data(zip, layout));
    }
    account_list list = table.finish();
    list.sheets = xlsx::sheet_offers(layout.sheets);
    list.sheet = layout.sheet;
    if (!options.sheet && list.accounts.empty())
        list.hints.sheet_with_data = sheet_with_data(zip, layout);
    zip.require_unchanged();
    return list;
}

template <class Read>
account_list read_reporting_problems(const std::string& file_name, Read read) {
    try {
        return read();
    } catch (const xlsx::workbook_problem& problem) {
        throw load_error("无法读取工作簿“" + file_name + "”：" + problem.what());
    }
}

}  // namespace

account_list read_xlsx_list(const std::filesystem::path& path, const load_options& options) {
    return read_reporting_problems(display_name(path), [&] {
        const xlsx::workbook_zip zip = xlsx::workbook_zip::open_file(path);
        account_list list = read_workbook(zip, options, xlsx::markup_reading::scanner_first);
        // A file rewritten in place may never have been read short.
        std::error_code ec;
        if (std::filesystem::file_size(path, ec) != zip.size()) {
            throw xlsx::workbook_problem(std::string("文件") + changed_while_read);
        }
        return list;
    });
}

account_list read_xlsx_bytes(std::string_view bytes, const std::string& file_name,
                             const load_options& options, xlsx::markup_reading reading) {
    return read_reporting_problems(file_name, [&] {
        return read_workbook(xlsx::workbook_zip::open_bytes(bytes), options, reading);
    });
}

}  // namespace quillmere
