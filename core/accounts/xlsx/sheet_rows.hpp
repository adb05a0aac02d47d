#pragma once

#include <string>
#include <string_view>

#include "core/accounts/table.hpp"
#include "core/accounts/xlsx/date_styles.hpp"
#include "core/accounts/xlsx/shared_strings.hpp"
#include "core/accounts/xlsx/workbook_zip.hpp"
#include "core/accounts/xlsx/xml_part_parser.hpp"

namespace quillmere::xlsx {

// What the cells of a worksheet refer to.
struct sheet_context {
    std::string_view sheet_name;
    const shared_strings& strings;
    const date_styles& styles;
    bool date1904 = false;
    markup_reading reading = markup_reading::scanner_first;
};

// Streams the rows of a worksheet part into `table`. Rows without any non-empty cell are not
// rows (like blank lines of a CSV file); a row ends at its rightmost non-empty cell, and cells
// missing before it are empty texts. Rows and cells without an r attribute follow the one
// before. Once the table has chosen its column, only that column's cells are turned into
// texts. Throws workbook_problem naming the sheet and the cell for a value that cannot be read.
void read_sheet_rows(const workbook_zip& zip, std::string_view part, const sheet_context& context,
                     table_collector& table);

}  // namespace quillmere::xlsx
