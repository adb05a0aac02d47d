#include "cli/check_command.hpp"

#include <exception>
#include <future>
#include <optional>
#include <string_view>

#include "cli/list_notes.hpp"
#include "cli/output.hpp"
#include "cli/progress_display.hpp"
#include "cli/replacement_file.hpp"
#include "cli/terminal.hpp"
#include "core/accounts/load_error.hpp"
#include "core/app_state.hpp"
#include "core/check.hpp"
#include "core/output/clipboard_texts.hpp"
#include "core/reconcile/leading_zeros.hpp"
#include "core/reconcile/result_rules.hpp"
#include "core/support/message_text.hpp"
#include "core/support/utf8_path.hpp"

namespace quillmere::cli {
namespace {

// A clipboard text on stdout as it is made, with a line feed after its last line; an empty
// text prints nothing at all.
class stdout_text_sink final : public text_sink {
  public:
    void begin(std::size_t total_bytes) override { empty_ = total_bytes == 0; }
    void append(std::string_view piece) override { out_.append(piece); }

    void finish() {
        if (!empty_) out_.append("\n");
        out_.flush();
        finish_stdout();
    }

  private:
    bool empty_ = true;
    block_writer<void (*)(std::string_view)> out_{write_stdout};
};

void print_text(const std::vector<result_row>& rows, const check_request& request) {
    stdout_text_sink out;
    switch (request.output) {
        case check_output::view:
            write_current_view_text(rows, request.filter, out);
            break;
        case check_output::final:
            write_all_final_text(rows, out);
            break;
        case check_output::problems:
            write_problem_records_text(rows, out);
            break;
    }
    out.finish();
}

// One list read from its file, or why it could not be.
struct loaded_list {
    std::optional<account_list> list;
    std::exception_ptr failure;
};

// With `shown`, the reading tells it how far it is as list `index`, and that it is done.
loaded_list load_list(const list_request& request, progress_display* shown, std::size_t index) {
    loaded_list loaded;
    try {
        const read_progress_scope reading(shown != nullptr ? &shown->list(index) : nullptr);
        loaded.list = read_list(request);
    } catch (...) {
        loaded.failure = std::current_exception();
    }
    if (shown != nullptr) shown->list_done(index);
    return loaded;
}

// Hands a loaded list to `store` and keeps its notes; on any failure prints "导入", the list's
// name, "失败：" and the reason, and returns the exit code: 2 for a choice the file does not
// have, 1 otherwise.
template <class Store>
std::optional<int> take_list(loaded_list loaded, const list_request& request,
                             std::string_view list_name, std::string_view option_prefix,
                             list_notes& notes, Store store) {
    try {
        if (loaded.failure) std::rethrow_exception(loaded.failure);
        notes = notes_of(*loaded.list, request.options);
        store(std::move(*loaded.list));
        return std::nullopt;
    } catch (const choice_error& e) {
        return print_usage_error(std::string(list_name) + "：" + e.what());
    } catch (...) {
        print_error_line("导入" + std::string(list_name) + "失败：" + describe_current_exception());
        print_failure_hints(std::current_exception(), list_name, option_prefix);
        return 1;
    }
}

constexpr std::string_view database_name = "数据库号码";
constexpr std::string_view client_name = "客户提交号码";
constexpr std::string_view database_option = "--database-";
constexpr std::string_view client_option = "--client-";

// The result file is one of the lists: writing it would destroy that list. Same file also
// through another name, a link or a hard link.
std::optional<std::string_view> list_at(const std::filesystem::path& result,
                                        const check_request& request) {
    std::error_code ec;
    if (std::filesystem::equivalent(result, request.database.file, ec)) return database_name;
    if (std::filesystem::equivalent(result, request.client.file, ec)) return client_name;
    return std::nullopt;
}

}  // namespace

int run_check_command(const check_request& request, app_state& state) {
    if (request.file) {
        if (const auto list = list_at(request.file->path, request)) {
            return print_usage_error("结果文件“" + utf8_text(request.file->path) + "”就是" +
                                     std::string(*list) + "文件，写出结果会覆盖它；请为 --output " +
                                     "换一个文件名");
        }
    }
    // The result file's place is tried before the long work, and keeps an existing file
    // untouched until the new one is complete.
    std::optional<replacement_file> staged;
    try {
        if (request.file) staged.emplace(request.file->path);
    } catch (...) {
        print_error_line("写出结果失败：" + describe_current_exception());
        return 1;
    }
    list_notes database_notes, client_notes;
    // Made before the client's reading, which tells it how far it is, and gone after it.
    std::optional<progress_display> shown;
    if (request.progress) shown.emplace(stderr_is_terminal(), 2);
    progress_display* const display = shown ? &*shown : nullptr;
    // Reading and cleaning a large list is one thread's work and a large part of a check: the
    // client file is read beside the database file (or after it, when no thread can be had).
    // The database's failure is the one reported when both fail, as when read one by one.
    std::future<loaded_list> client = std::async(std::launch::async | std::launch::deferred,
                                                 load_list, request.client, display, 1);
    if (const auto failed =
            take_list(load_list(request.database, display, 0), request.database, database_name,
                      database_option, database_notes,
                      [&](account_list list) { set_database_list(state, std::move(list)); })) {
        return *failed;
    }
    if (const auto failed =
            take_list(client.get(), request.client, client_name, client_option, client_notes,
                      [&](account_list list) { set_client_list(state, std::move(list)); })) {
        return *failed;
    }
    try {
        const work_progress_scope checking(display != nullptr ? &display->check() : nullptr);
        run_check(state);
        if (display != nullptr) display->check_done();
    } catch (...) {
        print_error_line("核对失败：" + describe_current_exception());
        return 1;
    }
    try {
        if (staged) {
            write_result_file(*staged, request.file->format, *state.all_rows, *state.all_sources,
                              get_filtered_rows(*state.all_rows, request.filter));
            staged->commit();
        } else {
            print_text(*state.all_rows, request);
        }
        print_list_notes(database_notes, database_name, database_option);
        print_list_notes(client_notes, client_name, client_option);
        // Applying such a proposal blindly is where a correction goes wrong.
        print_error_line("有同样接近的其他号码的疑似错误：" +
                         std::to_string(state.all_sources->alternatives.size()) + " 条");
        print_error_line(summary_text(state));
        if (const std::size_t twins = state.all_sources->zero_twin_ids.size(); twins > 0) {
            print_error_line(zero_twin_count_text(twins) + "（表格可能去掉了开头的 0，见各行的" +
                             "说明）");
        }
    } catch (...) {
        print_error_line("写出结果失败：" + describe_current_exception());
        return 1;
    }
    return 0;
}

}  // namespace quillmere::cli
