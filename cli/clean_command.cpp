#include "cli/clean_command.hpp"

#include <exception>
#include <string>

#include "cli/list_notes.hpp"
#include "cli/output.hpp"
#include "core/accounts/load_error.hpp"
#include "core/message_text.hpp"

namespace quillmere::cli {

int run_clean(const list_request& request) {
    account_list list;
    try {
        list = read_list(request);
    } catch (const choice_error& e) {
        return print_usage_error(e.what());
    } catch (...) {
        print_error_line("导入失败：" + describe_current_exception());
        print_failure_hints(std::current_exception(), {}, "--");
        return 1;
    }
    print_list_notes(notes_of(list, request.options));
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
