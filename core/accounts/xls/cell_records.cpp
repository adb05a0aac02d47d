#include "core/accounts/xls/cell_records.hpp"

#include "core/accounts/xls/biff_records.hpp"
#include "core/accounts/xls/little_endian.hpp"

namespace quillmere::xls {

using little_endian::u16;

cell_record cell_record_of(std::uint16_t type, int biff_version) {
    // A cell without a value loses nothing, whichever version numbered its record.
    if (type == biff::blank2 || type == biff::blank || type == biff::mulblank) {
        return cell_record::blank;
    }
    if (biff_version == 2) {
        switch (type) {
            case biff::integer2:
                return cell_record::integer;
            case biff::number2:
                return cell_record::number;
            case biff::label2:
            case biff::label:
                return cell_record::label;
            case biff::boolerr2:
                return cell_record::boolerr;
            case biff::formula:
                return cell_record::formula;
            case biff::string2:
                return cell_record::formula_string;
            default:
                return cell_record::other;
        }
    }
    switch (type) {
        case biff::number:
            return cell_record::number;
        case biff::rk:
            return cell_record::rk;
        case biff::label:
            return cell_record::label;
        case biff::boolerr:
            return cell_record::boolerr;
        // Excel 3.0's and 4.0's numbers for FORMULA, which some writers keep in later versions:
        // the fields read here are the same in all of them.
        case biff::formula3:
        case biff::formula4:
            return cell_record::formula;
        case biff::string:
            return cell_record::formula_string;
        default:
            break;
    }
    if (biff_version < 5) return cell_record::other;
    switch (type) {
        case biff::formula:
            return cell_record::formula;
        case biff::mulrk:
            return cell_record::mulrk;
        case biff::labelsst:
            return cell_record::labelsst;
        case biff::rstring:
            return cell_record::label;
        default:
            return cell_record::other;
    }
}

int cell_layout_version(std::uint16_t type, int biff_version) {
    return biff_version == 2 && type == biff::label ? 3 : biff_version;
}

bool holds_a_cell_in_some_version(std::uint16_t type) {
    switch (type) {
        case biff::integer2:
        case biff::number2:
        case biff::label2:
        case biff::boolerr2:
        case biff::formula:
        case biff::formula3:
        case biff::formula4:
        case biff::number:
        case biff::rk:
        case biff::mulrk:
        case biff::labelsst:
        case biff::label:
        case biff::rstring:
        case biff::boolerr:
            return true;
        default:
            return false;
    }
}

std::optional<cell_header> read_cell_header(std::string_view data, int biff_version) {
    if (biff_version == 2) {
        // Attributes of 3 bytes; the second holds the number format's index in its low 6 bits.
        if (data.size() < 7) return std::nullopt;
        return cell_header{u16(data, 0), u16(data, 2),
                           static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[5]) & 0x3F),
                           7};
    }
    if (data.size() < 6) return std::nullopt;
    return cell_header{u16(data, 0), u16(data, 2), u16(data, 4), 6};
}

}  // namespace quillmere::xls
