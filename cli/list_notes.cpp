#include "cli/list_notes.hpp"

#include <string>

#include "cli/output.hpp"
#include "core/accounts/sheet_choice.hpp"

namespace quillmere::cli {
namespace {

std::string of(std::string_view list_name) {
    return list_name.empty() ? std::string() : std::string(list_name) + "的";
}

std::string column_text(std::size_t index, const std::string& header) {
    return "第 " + std::to_string(index + 1) + " 列（表头：" + header + "）";
}

std::string sheet_text(std::size_t index, const std::string& name) {
    return "第 " + std::to_string(index + 1) + " 张工作表“" + name + "”";
}

}  // namespace

list_notes notes_of(const account_list& list, const load_options& options) {
    list_notes notes;
    notes.column = list.column;
    notes.imprecise = list.imprecise;
    notes.encoding = list.encoding;
    notes.hints = list.hints;
    notes.sheet_read = list.sheet;
    const auto sheet_name = [&](std::size_t i) {
        return i < list.sheets.size() ? list.sheets[i].name : std::string();
    };
    if (options.sheet) {
        notes.chosen_sheet = "第 " + std::to_string(list.sheet + 1) + " 张“" +
                             sheet_name(list.sheet) + "”，共 " +
                             std::to_string(list.sheets.size()) + " 张";
    }
    if (list.hints.meant_column && *list.hints.meant_column < list.columns.size()) {
        notes.meant_header = list.columns[*list.hints.meant_column].header;
    }
    notes.sheet_read_name = sheet_name(list.sheet);
    if (list.hints.sheet_with_data)
        notes.sheet_with_data_name = sheet_name(*list.hints.sheet_with_data);
    return notes;
}

void print_list_notes(const list_notes& notes, std::string_view list_name,
                      std::string_view option_prefix) {
    const std::string column_name = of(list_name) + "账号列";
    const std::string option(option_prefix);
    if (notes.encoding == text_encoding::gb18030) {
        print_error_line(std::string(list_name) + "按 GB18030 编码读取");
    }
    if (notes.chosen_sheet) print_error_line(of(list_name) + "工作表：" + *notes.chosen_sheet);
    if (notes.column) {
        print_error_line(column_name + "：" +
                         column_text(notes.column->index, notes.column->header));
        for (const std::size_t other : notes.hints.same_header) {
            print_error_line("提示：表头“" + notes.column->header + "”的列不止一个，第 " +
                             std::to_string(other + 1) + " 列也是；用的是左边的第 " +
                             std::to_string(notes.column->index + 1) + " 列");
        }
        if (notes.hints.row_numbers) {
            std::string hint = "提示：" + of(list_name) +
                               column_text(notes.column->index, notes.column->header) +
                               "是 1、2、3…，像是行号而不是账号；";
            if (const auto meant = notes.hints.meant_column) {
                hint += "账号可能在" + column_text(*meant, notes.meant_header) + "，可加 " +
                        option + "column " + std::to_string(*meant + 1) + " 选择";
            } else {
                hint += "可加 " + option + "column 选择其他列";
            }
            print_error_line(hint);
        }
    }
    if (const auto other = notes.hints.sheet_with_data) {
        print_error_line("提示：" + of(list_name) + "工作簿的" +
                         sheet_text(notes.sheet_read, notes.sheet_read_name) + "没有账号，" +
                         sheet_text(*other, notes.sheet_with_data_name) + "有数据，可加 " + option +
                         "sheet " + std::to_string(*other + 1) + " 选择");
    }
    if (notes.imprecise.count > 0) {
        print_error_line("警告：" + column_name + "有 " + std::to_string(notes.imprecise.count) +
                         " 个数字单元格超过 15 位有效数字（第一个在 " + notes.imprecise.first_cell +
                         "），表格程序保存时可能已丢失末尾数字；请把该列设为文本格式后重新录入");
    }
}

void print_failure_hints(const std::exception_ptr& failure, std::string_view list_name,
                         std::string_view option_prefix) {
    const std::string option(option_prefix);
    try {
        std::rethrow_exception(failure);
    } catch (const not_utf8_error&) {
        print_error_line(
            "提示：" + of(list_name) + "文件若是 GBK/GB18030 编码（Excel 在中文 Windows " +
            "上另存的 CSV 默认如此），可加 " + option + "encoding gb18030 按 GB18030 编码读取");
    } catch (const empty_first_sheet_error& e) {
        if (e.sheet_with_data) {
            const std::size_t other = *e.sheet_with_data;
            print_error_line("提示：" + of(list_name) + "工作簿的" +
                             sheet_text(e.sheet, e.sheets[e.sheet].name) + "是空的，" +
                             sheet_text(other, e.sheets[other].name) + "有数据，可加 " + option +
                             "sheet " + std::to_string(other + 1) + " 选择");
        } else {
            print_error_line("提示：" + of(list_name) + "工作簿的" +
                             sheet_text(e.sheet, e.sheets[e.sheet].name) + "是空的，可加 " +
                             option + "sheet 选择其他工作表（共 " +
                             std::to_string(e.sheets.size()) + " 张）");
        }
    } catch (...) {
    }
}

}  // namespace quillmere::cli
