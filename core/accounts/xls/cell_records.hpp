#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillmere::xls {

// What a worksheet record holds, as far as cell values go.
enum class cell_record : std::uint8_t {
    other,  // no cell
    blank,  // cells without a value: BLANK, MULBLANK
    integer,
    number,
    rk,
    mulrk,
    label,  // LABEL, RSTRING
    labelsst,
    boolerr,
    formula,
    formula_string,  // the STRING record with the result of the formula before it
};

// The records of this BIFF version (2, 3, 4, 5 or 8) that hold cells, by type.
cell_record cell_record_of(std::uint16_t type, int biff_version);

// The version whose layout a cell record of this type has in a stream of `biff_version`: its
// own, except for the LABEL records of Excel 3.0 on that some writers put in Excel 2.x sheets,
// which keep the later layout (an XF index, a 2-byte character count).
int cell_layout_version(std::uint16_t type, int biff_version);

// Whether some BIFF version keeps a cell value in records of this type.
bool holds_a_cell_in_some_version(std::uint16_t type);

// The fields that open a cell record. BIFF2 cells carry their number format's index in their
// own attributes, later versions an XF index: either is the cell's style, by which the
// workbook globals tell date formats.
struct cell_header {
    std::uint16_t row = 0;  // 0-based
    std::uint16_t column = 0;
    std::uint16_t style = 0;
    std::size_t value_at = 0;  // where the value's fields begin
};

// Nothing when the record is too short to hold the fields.
std::optional<cell_header> read_cell_header(std::string_view data, int biff_version);

}  // namespace quillmere::xls
