#pragma once

#include <string_view>

#include "core/accounts/xlsx/workbook_zip.hpp"

namespace quillmere::xlsx {

// Whether the worksheet part holds data: values in two rows at least, a header and a row under
// it. Reads only as far as it takes to tell; a part that cannot be read holds none.
bool sheet_has_data(const workbook_zip& zip, std::string_view part);

}  // namespace quillmere::xlsx
