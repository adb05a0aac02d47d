#include "cli/check_command.hpp"

#include <string_view>

#include "cli/output.hpp"
#include "core/accounts/load_accounts.hpp"
#include "core/app_state.hpp"
#include "core/check.hpp"
#include "core/reconcile/result_rules.hpp"

namespace quillmere::cli {
namespace {

// A text whose lines are joined by line feeds, printed with a line feed after each line.
void write_text(const std::string& text) {
    if (text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int run_check_command(const std::filesystem::path& database, const std::filesystem::path& client,
                      const std::string& filter_mode, check_output output) {
    app_state state;
    try {
        set_correct_list(state, load_accounts(database));
    } catch (const load_error& e) {
        print_error_line(std::string("导入数据库号码失败：") + e.what());
        return 1;
    }
    try {
        set_client_list(state, load_accounts(client));
    } catch (const load_error& e) {
        print_error_line(std::string("导入客户提交号码失败：") + e.what());
        return 1;
    }
    run_check(state);
    switch (output) {
        case check_output::view:
            write_text(current_view_text(state.all_rows, filter_mode));
            break;
        case check_output::final:
            write_text(all_final_text(state.all_rows));
            break;
        case check_output::problems:
            write_text(problem_records_text(state.all_rows));
            break;
    }
    print_error_line(summary_text(state));
    return 0;
}

}  // namespace quillmere::cli
