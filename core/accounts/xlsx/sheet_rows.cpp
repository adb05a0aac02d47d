#include "core/accounts/xlsx/sheet_rows.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/accounts/xlsx/cell_reference.hpp"
#include "core/accounts/xlsx/cell_values.hpp"
#include "core/accounts/xlsx/rich_text.hpp"
#include "core/accounts/xlsx/workbook_limits.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"
#include "core/accounts/xlsx/xml_part_parser.hpp"

namespace quillmere::xlsx {
namespace {

// Follows <sheetData><row><c><v>|<is>… and hands each finished row to the table.
class sheet_handler : public xml_handler {
  public:
    sheet_handler(const sheet_context& context, table_collector& table)
        : context_(context), table_(table) {}

    void start_element(std::string_view name, const char** attributes) override {
        ++depth_;
        sheet_data_started_ = false;
        if (sheet_data_depth_ == 0) {
            if (name == "sheetData") {
                sheet_data_depth_ = depth_;
                sheet_data_started_ = true;
            } else if (name == "dimension" && last_row_ == 0) {
                expect_rows(find_attribute(attributes, "ref"));
            }
            return;
        }
        const int level = depth_ - sheet_data_depth_;
        if (level == 1) {
            if (name == "row") begin_row(attributes);
        } else if (level == 2) {
            if (in_row_ && name == "c") begin_cell(attributes);
        } else if (level == 3) {
            in_value_ = in_cell_ && name == "v";
            in_inline_ = in_cell_ && name == "is";
        } else if (in_inline_) {
            inline_text_.start_element(name);
        }
    }

    void end_element(std::string_view name) override {
        if (sheet_data_depth_ != 0) {
            const int level = depth_ - sheet_data_depth_;
            if (level == 0) {
                sheet_data_depth_ = 0;
            } else if (level == 1) {
                if (in_row_) end_row();
            } else if (level == 2) {
                if (in_cell_) end_cell();
            } else if (level == 3) {
                in_value_ = false;
                in_inline_ = false;
            } else if (in_inline_) {
                inline_text_.end_element(name);
            }
        }
        --depth_;
    }

    void character_data(std::string_view text) override {
        if (in_value_) {
            value_.append(text);
            if (value_.size() > max_cell_text_bytes) too_long();
        } else if (in_inline_) {
            inline_text_.character_data(text);
            if (inline_text_.text().size() > max_cell_text_bytes) too_long();
        }
    }

    bool scan_content() const override { return sheet_data_started_; }

  private:
    std::string sheet() const { return "工作表“" + std::string(context_.sheet_name) + "”"; }
    std::string cell() const { return sheet() + "的 " + cell_name(column_, row_); }

    [[noreturn]] void too_long() const {
        throw workbook_problem(cell() + " 的文字太长（超过 " + std::to_string(max_cell_text_bytes) +
                               " 字节）");
    }

    // The sheet's range (ref="A1:B1048576"), written before its rows, tells how many rows to
    // make room for; it is only a hint (the room taken is bounded, and a list that does not
    // fit grows as ever).
    void expect_rows(const char* range) {
        if (range == nullptr) return;
        std::string_view last(range);
        last.remove_prefix(std::min(last.size(), last.find(':') + 1));
        if (const auto rows = parse_last_row(last); rows && *rows > 1)
            table_.expect_rows(*rows - 1);
    }

    void begin_row(const char** attributes) {
        const char* r = find_attribute(attributes, "r");
        std::size_t number = last_row_ + 1;
        if (r != nullptr) {
            const auto parsed = parse_row_number(r);
            if (!parsed) {
                throw workbook_problem(sheet() + "的行号“" + r + "”无效（应为 1 到 " +
                                       std::to_string(max_sheet_rows) + "）");
            }
            number = *parsed;
        } else if (number > max_sheet_rows) {
            throw workbook_problem(sheet() + "超过 " + std::to_string(max_sheet_rows) + " 行");
        }
        if (number <= last_row_) {
            throw workbook_problem(sheet() + "的第 " + std::to_string(number) + " 行排在第 " +
                                   std::to_string(last_row_) + " 行之后（行的顺序错乱或重复）");
        }
        last_row_ = row_ = number;
        in_row_ = true;
        row_width_ = 0;
        next_column_ = 0;
        chosen_ = table_.column();
        if (chosen_ && cells_.size() != *chosen_ + 1) {
            cells_.clear();
            cells_.resize(*chosen_ + 1);
        }
    }

    void begin_cell(const char** attributes) {
        const char* r = nullptr;
        const char* t = nullptr;
        const char* s = nullptr;
        for (const char** a = attributes; *a != nullptr; a += 2) {
            const std::string_view name = local_name(a[0]);
            if (name == "r") {
                r = a[1];
            } else if (name == "t") {
                t = a[1];
            } else if (name == "s") {
                s = a[1];
            }
        }
        column_ = next_column_;
        if (r != nullptr) {
            const auto parsed = parse_column(r);
            if (!parsed) {
                throw workbook_problem(sheet() + "第 " + std::to_string(row_) + " 行的单元格位置“" +
                                       r + "”无效");
            }
            column_ = *parsed;
        } else if (column_ >= max_sheet_columns) {
            throw workbook_problem(sheet() + "第 " + std::to_string(row_) + " 行超过 " +
                                   std::to_string(max_sheet_columns) + " 列");
        }
        if (column_ < next_column_) {
            throw workbook_problem(cell() + " 排在同一行右边的单元格之后（单元格顺序错乱或重复）");
        }
        next_column_ = column_ + 1;
        const auto kind = parse_cell_kind(t);
        if (!kind) throw workbook_problem(cell() + " 的单元格类型“" + t + "”无法识别");
        kind_ = *kind;
        const auto style = s == nullptr ? std::nullopt : parse_index(s);
        format_ = style ? context_.styles.format(*style) : number_format();
        wanted_ = !chosen_ || column_ == *chosen_;
        value_.clear();
        inline_text_.clear();
        in_cell_ = true;
    }

    void end_cell() {
        in_cell_ = false;
        in_value_ = false;
        in_inline_ = false;
        const std::string& raw = kind_ == cell_kind::inline_string ? inline_text_.text() : value_;
        if (raw.empty()) return;
        switch (kind_) {
            case cell_kind::number:
                if (wanted_) {
                    place_number();
                } else {
                    row_width_ = column_ + 1;
                }
                return;
            case cell_kind::shared_string:
                place_shared_string();
                return;
            case cell_kind::boolean: {
                const auto text = boolean_text(raw);
                if (!text) throw workbook_problem(cell() + " 的逻辑值“" + raw + "”无法识别");
                place(*text);
                return;
            }
            case cell_kind::date:
                if (wanted_) {
                    const auto text = iso_date_text(raw, context_.date1904);
                    if (!text) throw workbook_problem(cell() + " 的日期“" + raw + "”无法识别");
                    place(*text);
                } else {
                    row_width_ = column_ + 1;
                }
                return;
            case cell_kind::formula_string:
            case cell_kind::error:
            case cell_kind::inline_string:
                place(raw);
                return;
        }
    }

    void place_number() {
        if (!number_cell(value_, format_, context_.date1904, cell_at(column_))) {
            throw workbook_problem(cell() + " 的数字“" + value_ + "”无法识别");
        }
    }

    void place_shared_string() {
        const auto index = parse_index(value_);
        if (!index || *index >= context_.strings.size()) {
            throw workbook_problem(cell() + " 引用的共享字符串编号“" + value_ + "”超出范围（共 " +
                                   std::to_string(context_.strings.size()) + " 个）");
        }
        const std::string_view text = context_.strings[*index];
        if (!text.empty()) place(text);
    }

    // Records a non-empty text for the current cell.
    void place(std::string_view text) {
        row_width_ = column_ + 1;
        if (wanted_) cell_at(column_).text.assign(text);
    }

    table_cell& cell_at(std::size_t column) {
        row_width_ = column + 1;
        if (cells_.size() <= column) cells_.resize(column + 1);
        return cells_[column];
    }

    void end_row() {
        in_row_ = false;
        if (row_width_ == 0) return;
        if (!chosen_) count_sample_bytes();
        table_.add_sheet_row(cells_, row_);
        if (chosen_) {
            cells_[*chosen_].text.clear();
            cells_[*chosen_].imprecise_number = false;
        } else {
            cells_.clear();
        }
    }

    void count_sample_bytes() {
        sample_bytes_ += cells_.size() * sizeof(table_cell);
        for (const auto& c : cells_) sample_bytes_ += c.text.size();
        if (sample_bytes_ > max_sample_bytes) {
            throw workbook_problem(sheet() + "前 " + std::to_string(column_sample_rows) +
                                   " 行的内容太多（超过 " + std::to_string(max_sample_bytes >> 20) +
                                   " MB），无法选择账号列");
        }
    }

    const sheet_context& context_;
    table_collector& table_;
    std::vector<table_cell> cells_;
    std::optional<std::size_t> chosen_;
    std::size_t sample_bytes_ = 0;

    int depth_ = 0;
    int sheet_data_depth_ = 0;
    bool sheet_data_started_ = false;
    bool in_row_ = false;
    bool in_cell_ = false;
    bool in_value_ = false;
    bool in_inline_ = false;

    std::size_t last_row_ = 0;
    std::size_t row_ = 0;
    std::size_t row_width_ = 0;
    std::size_t next_column_ = 0;

    std::size_t column_ = 0;
    cell_kind kind_ = cell_kind::number;
    number_format format_;
    bool wanted_ = true;
    std::string value_;
    rich_text inline_text_;
};

}  // namespace

void read_sheet_rows(const workbook_zip& zip, std::string_view part, const sheet_context& context,
                     table_collector& table) {
    if (context.reading == markup_reading::scanner_first) {
        const table_collector before = table;
        {
            sheet_handler handler(context, table);
            if (scan_part(zip, part, max_sheet_part_bytes, handler, true)) return;
        }
        table = before;
    }
    sheet_handler handler(context, table);
    parse_part(zip, part, max_sheet_part_bytes, handler, true);
}

}  // namespace quillmere::xlsx
