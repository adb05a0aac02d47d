#include "cli/clean_command.hpp"

#include <string>

#include "cli/list_notes.hpp"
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
    print_list_notes(notes_of(list));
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
