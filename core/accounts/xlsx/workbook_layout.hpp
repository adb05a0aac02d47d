#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/accounts/account_list.hpp"
#include "core/accounts/load_options.hpp"
#include "core/accounts/xlsx/workbook_zip.hpp"

namespace quillmere::xlsx {

// One <sheet> of the workbook part, by the kind its relationship gives it.
struct workbook_sheet {
    std::string name;
    sheet_kind kind = sheet_kind::other;
    std::string part;  // empty when no relationship leads to one
};

// Where the parts that the reader needs are, and how the workbook counts dates.
struct workbook_layout {
    std::string sheet_name;  // of the worksheet to read, for messages
    std::string sheet_part;
    std::vector<workbook_sheet> sheets;  // every sheet, in workbook order
    std::size_t sheet = 0;               // the worksheet to read, in `sheets`
    std::optional<std::string> shared_strings_part;
    std::optional<std::string> styles_part;
    bool date1904 = false;
};

// Follows the package relationships to the workbook (xl/workbook.xml when none names it),
// takes the first sheet in workbook order whose relationship is a worksheet (chart sheets and
// others are passed over), or the sheet `choice` names (its 0-based position among all sheets,
// or its name), and finds the shared strings and styles through the workbook's relationships,
// or else through [Content_Types].xml. Throws workbook_problem when there is no workbook or no
// worksheet, choice_error when the chosen sheet is not there or is no worksheet.
workbook_layout find_workbook_layout(const workbook_zip& zip,
                                     const std::optional<sheet_choice>& choice = std::nullopt);

// The sheets as a list offers them.
std::vector<sheet_offer> sheet_offers(const std::vector<workbook_sheet>& sheets);

}  // namespace quillmere::xlsx
