#include "core/accounts/xls/sheet_cells.hpp"

#include <algorithm>
#include <optional>

#include "core/accounts/huge_pages.hpp"
#include "core/accounts/table.hpp"
#include "core/accounts/xls/biff_records.hpp"
#include "core/accounts/xls/little_endian.hpp"
#include "core/accounts/xls/rk_number.hpp"
#include "core/accounts/xls/xls_problem.hpp"

namespace quillmere::xls {
namespace {

using little_endian::f64;
using little_endian::u16;
using little_endian::u32;

constexpr std::size_t max_columns = 256;
// More cell records than a sheet has cells can only repeat cells; it bounds the memory used.
constexpr std::size_t max_cells = std::size_t{65536} * max_columns;

std::optional<std::string> error_value_text(std::uint8_t code) {
    switch (code) {
        case 0x00:
            return "#NULL!";
        case 0x07:
            return "#DIV/0!";
        case 0x0F:
            return "#VALUE!";
        case 0x17:
            return "#REF!";
        case 0x1D:
            return "#NAME?";
        case 0x24:
            return "#NUM!";
        case 0x2A:
            return "#N/A";
        case 0x2B:
            return "#GETTING_DATA";
        default:
            return std::nullopt;
    }
}

// What the 8 bytes of a FORMULA record's cached result hold when they are not a number.
enum formula_result : std::uint8_t {
    string_result = 0,
    boolean_result = 1,
    error_result = 2,
    empty_result = 3
};

class sheet_reader {
  public:
    sheet_reader(std::string_view stream, const workbook_globals& globals,
                 const worksheet_entry& sheet)
        : cursor_(stream, sheet.offset), globals_(globals), sheet_(sheet) {}

    sheet_cells read() {
        if (cursor_.at_end() || cursor_.next().type != biff::bof) {
            throw sheet_problem("的数据已损坏（找不到开头）");
        }
        // A cell takes at least 6 bytes of record, so this holds them all and the vector never
        // grows by copying (room reserved but never written is not touched).
        if (sheet_.end > sheet_.offset) {
            out_.cells.reserve(std::min((sheet_.end - sheet_.offset) / 6, max_cells));
            advise_huge_pages(out_.cells.data(), out_.cells.capacity() * sizeof(sheet_cell));
        }
        int depth = 1;  // embedded charts are BOF..EOF substreams inside the sheet
        while (depth > 0) {
            if (cursor_.at_end()) throw sheet_problem("的数据不完整（缺少结束标记）");
            const biff_record record = cursor_.next();
            if (record.type == biff::bof) {
                ++depth;
            } else if (record.type == biff::eof) {
                --depth;
            } else if (depth == 1) {
                take(record);
            }
        }
        if (pending_formula_) throw missing_formula_result();
        return std::move(out_);
    }

  private:
    void take(const biff_record& record) {
        const std::string_view data = record.data;
        if (pending_formula_ && record.type != biff::string) {
            if (record.type == biff::shrfmla || record.type == biff::array ||
                record.type == biff::table || record.type == biff::continue_record) {
                return;  // these may stand between a formula and its string result
            }
            throw missing_formula_result();
        }
        switch (record.type) {
            case biff::number:
                require(data, 14);
                add(data, u16(data, 4)).number = f64(data, 6);
                break;
            case biff::rk:
                require(data, 10);
                add(data, u16(data, 4)).number = rk_number(u32(data, 6));
                break;
            case biff::mulrk:
                take_mulrk(data);
                break;
            case biff::labelsst:
                take_labelsst(data);
                break;
            case biff::label:
            case biff::rstring:
                require(data, 8);
                add_string(data, continued_string(data.substr(6)));
                break;
            case biff::boolerr:
                require(data, 8);
                add_value_byte(data, static_cast<std::uint8_t>(data[6]), data[7] != 0);
                break;
            case biff::formula:
                take_formula(data);
                break;
            case biff::string:
                if (pending_formula_) {
                    out_.strings[out_.cells[*pending_formula_].index] = continued_string(data);
                    pending_formula_.reset();
                }
                break;
            default:
                break;
        }
    }

    void take_mulrk(std::string_view data) {
        if (data.size() < 12 || (data.size() - 6) % 6 != 0) throw cut_record();
        const std::uint16_t row = u16(data, 0);
        const std::uint16_t first_column = u16(data, 2);
        for (std::size_t i = 0; i < (data.size() - 6) / 6; ++i) {
            sheet_cell& cell = add(row, first_column + i, u16(data, 4 + 6 * i));
            cell.number = rk_number(u32(data, 6 + 6 * i));
        }
    }

    void take_labelsst(std::string_view data) {
        require(data, 10);
        const std::uint32_t index = u32(data, 6);
        if (index >= globals_.shared_strings.size()) throw bad_cell(data);
        sheet_cell& cell = add(data, u16(data, 4));
        cell.kind = cell_value::shared_string;
        cell.index = index;
    }

    void take_formula(std::string_view data) {
        require(data, 14);
        if (u16(data, 12) != 0xFFFF) {
            add(data, u16(data, 4)).number = f64(data, 6);
            return;
        }
        switch (static_cast<std::uint8_t>(data[6])) {
            case string_result:
                add_string(data, std::string());
                pending_formula_ = out_.cells.size() - 1;
                break;
            case boolean_result:
                add_value_byte(data, static_cast<std::uint8_t>(data[8]), false);
                break;
            case error_result:
                add_value_byte(data, static_cast<std::uint8_t>(data[8]), true);
                break;
            case empty_result:
                break;
            default:
                throw bad_cell(data);
        }
    }

    // A boolean, or an error value by its code.
    void add_value_byte(std::string_view data, std::uint8_t value, bool is_error) {
        if (!is_error) {
            add_string(data, value != 0 ? "TRUE" : "FALSE");
            return;
        }
        auto text = error_value_text(value);
        if (!text) throw bad_cell(data);
        add_string(data, std::move(*text));
    }

    void add_string(std::string_view data, std::string text) {
        sheet_cell& cell = add(data, u16(data, 4));
        cell.kind = cell_value::own_string;
        cell.index = static_cast<std::uint32_t>(out_.strings.size());
        out_.strings.push_back(std::move(text));
    }

    // A cell at the row and column that open `data`.
    sheet_cell& add(std::string_view data, std::uint16_t style) {
        return add(u16(data, 0), u16(data, 2), style);
    }

    sheet_cell& add(std::uint16_t row, std::size_t column, std::uint16_t style) {
        if (column >= max_columns) {
            throw sheet_problem("第 " + std::to_string(row + 1) + " 行第 " +
                                std::to_string(column + 1) +
                                " 列超出了 .xls 的 256 列上限，文件可能已损坏");
        }
        if (out_.cells.size() == max_cells) {
            throw sheet_problem("的单元格记录超出了 .xls 的上限，文件可能已损坏");
        }
        sheet_cell& cell = out_.cells.emplace_back();
        cell.row = row;
        cell.column = static_cast<std::uint16_t>(column);
        cell.style = style;
        return cell;
    }

    std::string continued_string(std::string_view data) {
        segments_.assign(1, data);
        cursor_.take_continues(segments_);
        continued_data reader(segments_);
        return reader.string(2, globals_.encoding);
    }

    void require(std::string_view data, std::size_t size) const {
        if (data.size() < size) throw cut_record();
    }

    xls_problem sheet_problem(const std::string& what) const {
        return xls_problem("工作表“" + sheet_.name + "”" + what);
    }

    xls_problem cut_record() const { return sheet_problem("的数据已损坏（记录不完整）"); }

    xls_problem bad_cell(std::string_view data) const {
        return sheet_problem("的单元格 " + cell_name(u16(data, 2), u16(data, 0) + 1u) +
                             " 数据已损坏");
    }

    xls_problem missing_formula_result() const {
        const sheet_cell& cell = out_.cells[*pending_formula_];
        return sheet_problem("的单元格 " + cell_name(cell.column, cell.row + 1u) +
                             " 是公式，但文件里缺少它的计算结果");
    }

    record_cursor cursor_;
    const workbook_globals& globals_;
    const worksheet_entry& sheet_;
    sheet_cells out_;
    std::optional<std::size_t> pending_formula_;
    std::vector<std::string_view> segments_;
};

}  // namespace

sheet_cells read_sheet_cells(std::string_view stream, const workbook_globals& globals,
                             const worksheet_entry& sheet) {
    return sheet_reader(stream, globals, sheet).read();
}

}  // namespace quillmere::xls
