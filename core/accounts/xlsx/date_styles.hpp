#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/accounts/xlsx/workbook_zip.hpp"

namespace quillmere::xlsx {

// Which cell formats show their number as a date or time, by the cell's style index (its s
// attribute, an index into <cellXfs>).
class date_styles {
  public:
    bool is_date(std::size_t style) const { return style < dates_.size() && dates_[style]; }

    void add(bool is_date) { dates_.push_back(is_date); }

  private:
    std::vector<bool> dates_;
};

// Reads the styles part: each <cellXfs><xf numFmtId> is a date format when its number format
// is a built-in date or time format or a custom <numFmt> whose code shows a date or time.
date_styles read_date_styles(const workbook_zip& zip, std::string_view part);

}  // namespace quillmere::xlsx
