#pragma once

#include <optional>
#include <string>

#include "core/accounts/xlsx/workbook_zip.hpp"

namespace quillmere::xlsx {

// Where the parts that the reader needs are, and how the workbook counts dates.
struct workbook_layout {
    std::string sheet_name;  // of the first worksheet, for messages
    std::string sheet_part;
    std::optional<std::string> shared_strings_part;
    std::optional<std::string> styles_part;
    bool date1904 = false;
};

// Follows the package relationships to the workbook (xl/workbook.xml when none names it),
// takes the first sheet in workbook order whose relationship is a worksheet (chart sheets and
// others are passed over), and finds the shared strings and styles through the workbook's
// relationships, or else through [Content_Types].xml. Throws workbook_problem when there is no
// workbook or no worksheet.
workbook_layout find_workbook_layout(const workbook_zip& zip);

}  // namespace quillmere::xlsx
