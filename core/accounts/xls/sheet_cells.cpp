#include "core/accounts/xls/sheet_cells.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/accounts/table.hpp"
#include "core/accounts/xls/biff_records.hpp"
#include "core/accounts/xls/cell_records.hpp"
#include "core/accounts/xls/little_endian.hpp"
#include "core/accounts/xls/rk_number.hpp"
#include "core/accounts/xls/xls_problem.hpp"
#include "core/support/huge_pages.hpp"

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

bool may_precede_formula_result(std::uint16_t type) {
    switch (type) {
        case biff::shrfmla:
        case biff::array:
        case biff::table:
        case biff::array2:
        case biff::table2:
        case biff::table2_second:
        case biff::continue_record:
            return true;
        default:
            return false;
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
        if (cursor_.at_end() || !is_bof(cursor_.next().type)) {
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
        const cell_record kind = cell_record_of(record.type, globals_.biff_version);
        layout_version_ = cell_layout_version(record.type, globals_.biff_version);
        if (pending_formula_ && kind != cell_record::formula_string) {
            if (may_precede_formula_result(record.type)) return;
            throw missing_formula_result();
        }
        switch (kind) {
            case cell_record::other:
                if (holds_a_cell_in_some_version(record.type)) throw unknown_cell_record(record);
                break;
            case cell_record::blank:
                break;
            case cell_record::integer: {
                const cell_header cell = header(data, 2);
                add(cell).number = u16(data, cell.value_at);
                break;
            }
            case cell_record::number: {
                const cell_header cell = header(data, 8);
                add(cell).number = f64(data, cell.value_at);
                break;
            }
            case cell_record::rk: {
                const cell_header cell = header(data, 4);
                add(cell).number = rk_number(u32(data, cell.value_at));
                break;
            }
            case cell_record::mulrk:
                take_mulrk(data);
                break;
            case cell_record::labelsst:
                take_labelsst(data);
                break;
            case cell_record::label: {
                const cell_header cell = header(data, string_count_bytes());
                add_string(cell, continued_string(data.substr(cell.value_at)));
                break;
            }
            case cell_record::boolerr: {
                const cell_header cell = header(data, 2);
                add_value_byte(cell, static_cast<std::uint8_t>(data[cell.value_at]),
                               data[cell.value_at + 1] != 0);
                break;
            }
            case cell_record::formula:
                take_formula(data);
                break;
            case cell_record::formula_string:
                if (pending_formula_) {
                    out_.strings[out_.cells[*pending_formula_].index] = continued_string(data);
                    pending_formula_.reset();
                }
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
        const cell_header cell = header(data, 4);
        const std::uint32_t index = u32(data, cell.value_at);
        if (index >= globals_.shared_strings.size()) throw bad_cell(cell);
        sheet_cell& added = add(cell);
        added.kind = cell_value::shared_string;
        added.index = index;
    }

    // The cached result: a number, or when its last two bytes are FFFF a type in its first
    // byte and a boolean or error code in its third.
    void take_formula(std::string_view data) {
        const cell_header cell = header(data, 8);
        const std::string_view result = data.substr(cell.value_at, 8);
        if (u16(result, 6) != 0xFFFF) {
            add(cell).number = f64(result, 0);
            return;
        }
        switch (static_cast<std::uint8_t>(result[0])) {
            case string_result:
                add_string(cell, std::string());
                pending_formula_ = out_.cells.size() - 1;
                break;
            case boolean_result:
                add_value_byte(cell, static_cast<std::uint8_t>(result[2]), false);
                break;
            case error_result:
                add_value_byte(cell, static_cast<std::uint8_t>(result[2]), true);
                break;
            case empty_result:
                break;
            default:
                throw bad_cell(cell);
        }
    }

    // A boolean, or an error value by its code.
    void add_value_byte(const cell_header& cell, std::uint8_t value, bool is_error) {
        if (!is_error) {
            add_string(cell, value != 0 ? "TRUE" : "FALSE");
            return;
        }
        auto text = error_value_text(value);
        if (!text) throw bad_cell(cell);
        add_string(cell, std::move(*text));
    }

    void add_string(const cell_header& cell, std::string text) {
        sheet_cell& added = add(cell);
        added.kind = cell_value::own_string;
        added.index = static_cast<std::uint32_t>(out_.strings.size());
        out_.strings.push_back(std::move(text));
    }

    sheet_cell& add(const cell_header& cell) { return add(cell.row, cell.column, cell.style); }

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

    // Texts of cells and formula results count their characters in 1 byte in BIFF2, in 2 later.
    std::size_t string_count_bytes() const { return layout_version_ == 2 ? 1 : 2; }

    std::string continued_string(std::string_view data) {
        segments_.assign(1, data);
        cursor_.take_continues(segments_);
        continued_data reader(segments_);
        return reader.string(string_count_bytes(), globals_.encoding);
    }

    // The fields that open a cell record, which must hold `value_size` bytes of value after them.
    cell_header header(std::string_view data, std::size_t value_size) const {
        const auto cell = read_cell_header(data, layout_version_);
        if (!cell || data.size() - cell->value_at < value_size) throw cut_record();
        return *cell;
    }

    void require(std::string_view data, std::size_t size) const {
        if (data.size() < size) throw cut_record();
    }

    // Excel 2.x to 4.0 worksheets are files of their own and have no sheet name.
    xls_problem sheet_problem(const std::string& what) const {
        if (sheet_.name.empty()) return xls_problem("工作表" + what);
        return xls_problem("工作表“" + sheet_.name + "”" + what);
    }

    xls_problem cut_record() const { return sheet_problem("的数据已损坏（记录不完整）"); }

    xls_problem bad_cell(const cell_header& cell) const {
        return sheet_problem("的单元格 " + cell_name(cell.column, cell.row + 1u) + " 数据已损坏");
    }

    // A cell in a record that holds cells in another BIFF version, whose fields this version
    // does not define: reading past it would lose the cell without a word.
    xls_problem unknown_cell_record(const biff_record& record) const {
        require(record.data, 4);
        char type[8];
        std::snprintf(type, sizeof type, "%04X", record.type);
        return sheet_problem("的单元格 " +
                             cell_name(u16(record.data, 2), u16(record.data, 0) + 1u) +
                             " 使用了无法识别的记录类型（0x" + type + "）");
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
    int layout_version_ = 0;  // of the record being read
};

}  // namespace

sheet_cells read_sheet_cells(std::string_view stream, const workbook_globals& globals,
                             const worksheet_entry& sheet) {
    return sheet_reader(stream, globals, sheet).read();
}

}  // namespace quillmere::xls
