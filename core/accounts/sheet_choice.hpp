#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/accounts/account_list.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/load_options.hpp"

namespace quillmere {

// The position in `sheets` of the sheet that `choice` names: by position, or by name (exactly,
// else without regard to the case of ASCII letters, as spreadsheets tell names apart). Throws
// choice_error naming the sheets there are when there is no such sheet or it is no worksheet.
std::size_t chosen_sheet(const std::vector<sheet_offer>& sheets, const sheet_choice& choice);

// A workbook of several sheets whose first worksheet holds no cell at all: the load fails as for
// any table without columns, and says which sheets there are to choose instead.
class empty_first_sheet_error : public load_error {
  public:
    empty_first_sheet_error(const std::string& message, std::vector<sheet_offer> sheets,
                            std::size_t sheet, std::optional<std::size_t> sheet_with_data)
        : load_error(message),
          sheets(std::move(sheets)),
          sheet(sheet),
          sheet_with_data(sheet_with_data) {}

    std::vector<sheet_offer> sheets;
    std::size_t sheet;                           // the empty one, in `sheets`
    std::optional<std::size_t> sheet_with_data;  // the first other worksheet with data
};

}  // namespace quillmere
