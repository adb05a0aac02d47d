#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/accounts/cell_text.hpp"
#include "core/accounts/xlsx/workbook_zip.hpp"

namespace quillmere::xlsx {

// How cell formats show their number (as a date or time, as zero-padded digits, or plainly), by
// the cell's style index (its s attribute, an index into <cellXfs>).
class date_styles {
  public:
    number_format format(std::size_t style) const {
        return style < formats_.size() ? formats_[style] : number_format();
    }
    bool is_date(std::size_t style) const { return format(style).as == number_format::shown::date; }

    void add(number_format format) { formats_.push_back(format); }

  private:
    std::vector<number_format> formats_;
};

// Reads the styles part: each <cellXfs><xf numFmtId> shows its number as its number format
// does, a built-in one (builtin_number_format) or a custom <numFmt> (number_format_of_code).
date_styles read_date_styles(const workbook_zip& zip, std::string_view part);

}  // namespace quillmere::xlsx
