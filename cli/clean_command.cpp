#include "cli/clean_command.hpp"

#include <exception>
#include <optional>
#include <string>

#include "cli/list_notes.hpp"
#include "cli/output.hpp"
#include "cli/progress_display.hpp"
#include "cli/terminal.hpp"
#include "core/accounts/load_error.hpp"
#include "core/support/message_text.hpp"

namespace quillmere::cli {

int run_clean(const list_request& request, bool progress) {
    std::optional<progress_display> shown;
    if (progress) shown.emplace(stderr_is_terminal(), 1);
    account_list list;
    try {
        const read_progress_scope reading(shown ? &shown->list(0) : nullptr);
        list = read_list(request);
        if (shown) shown->list_done(0);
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
