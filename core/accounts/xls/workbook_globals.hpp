#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/account_list.hpp"
#include "core/accounts/cell_text.hpp"
#include "core/accounts/xls/biff_strings.hpp"

namespace quillmere::xls {

struct worksheet_entry {
    std::string name;        // empty for Excel 2.x to 4.0 documents, which name no sheets
    std::size_t offset = 0;  // of the worksheet's BOF record in the workbook stream
    std::size_t end = 0;     // the next sheet's offset or the stream's end: bounds its records
    sheet_kind kind = sheet_kind::worksheet;
};

// What the workbook globals at the start of the workbook stream say about reading cells.
struct workbook_globals {
    int biff_version = 8;  // 2, 3, 4, 5 or 8
    string_encoding encoding;
    bool date1904 = false;
    // Per cell style (an XF index, in BIFF2 a number format's index): how it shows a number.
    std::vector<number_format> number_formats;
    // The shared-string table: views into the workbook stream for the plain ASCII strings,
    // which are most, and into converted_strings for the others.
    std::vector<std::string_view> shared_strings;
    std::vector<std::unique_ptr<const std::string>> converted_strings;
    std::optional<worksheet_entry> first_worksheet;  // in workbook order
    // Every sheet in workbook order, worksheet or not; of an Excel 2.x to 4.0 document, the
    // first worksheet alone.
    std::vector<worksheet_entry> sheets;
};

// The shared strings are views into `stream`, which must outlive the result. A BIFF5 or BIFF8
// stream opens with the workbook globals; an Excel 2.x to 4.0 worksheet keeps what the globals
// would hold in its own records, and an Excel 4.0 workbook in each sheet's. Throws xls_problem
// for an encrypted workbook, an unknown BIFF version, or damaged records.
workbook_globals read_workbook_globals(std::string_view stream);

}  // namespace quillmere::xls
