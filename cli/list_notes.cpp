#include "cli/list_notes.hpp"

#include <string>

#include "cli/output.hpp"

namespace quillmere::cli {

list_notes notes_of(const account_list& list) { return {list.column, list.imprecise}; }

void print_list_notes(const list_notes& notes, std::string_view list_name) {
    const std::string column_name =
        (list_name.empty() ? std::string() : std::string(list_name) + "的") + "账号列";
    if (notes.column) {
        print_error_line(column_name + "：第 " + std::to_string(notes.column->index + 1) +
                         " 列（表头：" + notes.column->header + "）");
    }
    if (notes.imprecise.count > 0) {
        print_error_line("警告：" + column_name + "有 " + std::to_string(notes.imprecise.count) +
                         " 个数字单元格超过 15 位有效数字（第一个在 " + notes.imprecise.first_cell +
                         "），表格程序保存时可能已丢失末尾数字；请把该列设为文本格式后重新录入");
    }
}

}  // namespace quillmere::cli
