#include "cli/clean_command.hpp"

#include <string>

#include "cli/output.hpp"
#include "core/accounts/load_accounts.hpp"
#include "core/message_text.hpp"

namespace quillmere::cli {

int run_clean(const std::filesystem::path& file) {
    account_list list;
    try {
        list = load_accounts(file);
    } catch (...) {
        print_error_line("导入失败：" + describe_current_exception());
        return 1;
    }
    if (list.column) {
        print_error_line("账号列：第 " + std::to_string(list.column->index + 1) + " 列（表头：" +
                         list.column->header + "）");
    }
    if (list.imprecise.count > 0) {
        print_error_line("警告：账号列有 " + std::to_string(list.imprecise.count) +
                         " 个数字单元格超过 15 位有效数字（第一个在 " + list.imprecise.first_cell +
                         "），表格程序保存时可能已丢失末尾数字；请把该列设为文本格式后重新录入");
    }
    try {
        write_lines(list.accounts);
    } catch (...) {
        print_error_line("写出结果失败：" + describe_current_exception());
        return 1;
    }
    print_error_line("原始：" + std::to_string(list.raw_count) + " 条");
    print_error_line("去重后：" + std::to_string(list.accounts.size()) + " 条");
    return 0;
}

}  // namespace quillmere::cli
