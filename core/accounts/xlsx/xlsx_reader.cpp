#include "core/accounts/xlsx/xlsx_reader.hpp"

#include "core/accounts/file_bytes.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/table.hpp"
#include "core/accounts/xlsx/date_styles.hpp"
#include "core/accounts/xlsx/shared_strings.hpp"
#include "core/accounts/xlsx/sheet_rows.hpp"
#include "core/accounts/xlsx/workbook_layout.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"
#include "core/accounts/xlsx/workbook_zip.hpp"

namespace quillmere {
namespace {

account_list read_workbook(const xlsx::workbook_zip& zip) {
    const xlsx::workbook_layout layout = xlsx::find_workbook_layout(zip);
    const xlsx::shared_strings strings =
        layout.shared_strings_part ? xlsx::read_shared_strings(zip, *layout.shared_strings_part)
                                   : xlsx::shared_strings();
    const xlsx::date_styles styles =
        layout.styles_part ? xlsx::read_date_styles(zip, *layout.styles_part) : xlsx::date_styles();
    table_collector table;
    xlsx::read_sheet_rows(zip, layout.sheet_part,
                          {layout.sheet_name, strings, styles, layout.date1904}, table);
    return table.finish();
}

template <class OpenZip>
account_list read_reporting_problems(const std::string& file_name, OpenZip open_zip) {
    try {
        return read_workbook(open_zip());
    } catch (const xlsx::workbook_problem& problem) {
        throw load_error("无法读取工作簿“" + file_name + "”：" + problem.what());
    }
}

}  // namespace

account_list read_xlsx_list(const std::filesystem::path& path) {
    return read_reporting_problems(display_name(path),
                                   [&] { return xlsx::workbook_zip::open_file(path); });
}

account_list read_xlsx_bytes(std::string_view bytes, const std::string& file_name) {
    return read_reporting_problems(file_name,
                                   [&] { return xlsx::workbook_zip::open_bytes(bytes); });
}

}  // namespace quillmere
