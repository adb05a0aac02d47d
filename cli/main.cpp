#include <CLI/CLI.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "cli/check_command.hpp"
#include "cli/clean_command.hpp"
#include "cli/output.hpp"
#include "cli/result_file.hpp"
#include "cli/usage_errors.hpp"
#include "core/reconcile/status_filter.hpp"
#include "core/utf8_path.hpp"

#ifdef _WIN32
#include "cli/windows_console.hpp"
#include "cli/windows_explorer_start.hpp"
#endif

namespace {

using namespace quillmere;
using quillmere::cli::check_output;

std::string ascii_lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The words of --text, in any case; nothing else (not the numbers behind them).
std::optional<check_output> output_of(const std::string& word) {
    static const std::array<std::pair<const char*, check_output>, 3> outputs{
        {{"view", check_output::view},
         {"final", check_output::final},
         {"problems", check_output::problems}}};
    for (const auto& [name, output] : outputs) {
        if (ascii_lower(word) == name) return output;
    }
    return std::nullopt;
}

// The options of check as given, before they are turned into a request.
struct check_arguments {
    std::string database, client, result_file, filter_mode{filter_text({})}, text{"view"};
    bool filter_given = false, text_given = false, output_given = false;
};

// Why the options of check do not go together, or nothing.
std::optional<std::string> check_arguments_problem(const check_arguments& a) {
    if (!filter_named(a.filter_mode)) {
        return "--filter 只能是 全部、正确、疑似错误、数据库无此账户 之一，不能是“" +
               a.filter_mode + "”";
    }
    const auto output = output_of(a.text);
    if (!output) return "--text 只能是 view、final、problems 之一，不能是“" + a.text + "”";
    if (a.output_given && a.text_given) {
        return "--output 与 --text 不能同时使用：--output 把结果写成表格文件，不再打印文字";
    }
    if (a.output_given && !cli::result_format_of(path_from_utf8(a.result_file))) {
        return "--output 的文件名必须以 .xlsx 或 .csv 结尾，不能是“" + a.result_file + "”";
    }
    if (a.filter_given && *output == check_output::final) {
        return "--filter 不能与 --text final 同时使用：final 总是列出每一行的最终修正号码，"
               "不按状态筛选";
    }
    if (a.filter_given && *output == check_output::problems) {
        return "--filter 不能与 --text problems 同时使用：problems 总是列出全部疑似错误和"
               "数据库无此账户的记录，不按状态筛选";
    }
    return std::nullopt;
}

int run(int argc, const char* const* argv) {
    CLI::App app{
        "quillmere-cli: clean account lists and check client accounts against a database list"};
    app.require_subcommand(1);
    // Under Windows CLI11 would take /data/list.txt for an option; a path is never one.
    app.allow_windows_style_options(false);

    std::string clean_file;
    CLI::App* clean = app.add_subcommand(
        "clean", "Print the distinct cleaned accounts of one list file (.txt, .csv, .xlsx, .xls)");
    clean->add_option("FILE", clean_file, "the list file")->required();

    check_arguments a;
    CLI::App* check = app.add_subcommand(
        "check", "Check every client account against the database list and print the result rows");
    check->add_option("DATABASE", a.database, "the database list file")->required();
    check->add_option("CLIENT", a.client, "the client list file")->required();
    CLI::Option* filter =
        check->add_option("--filter", a.filter_mode,
                          "rows to print with --text view or to write with --output: 全部 "
                          "(default), 正确, 疑似错误, 数据库无此账户");
    CLI::Option* text = check->add_option("--text", a.text,
                                          "view: the filtered rows (default); final: every final "
                                          "account; problems: the suspected and missing records");
    CLI::Option* to_file =
        check->add_option("--output", a.result_file,
                          "write the filtered rows with a heading row to FILE (.xlsx or .csv) "
                          "instead of printing them");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help
    } catch (const CLI::ParseError& e) {
        cli::print_usage_error(cli::describe_parse_error(e, app));
        cli::print_error_line("用法见 quillmere-cli --help");
        return 2;
    }
    if (clean->parsed()) return cli::run_clean(path_from_utf8(clean_file));
    if (!check->parsed()) return 2;

    a.filter_given = filter->count() > 0;
    a.text_given = text->count() > 0;
    a.output_given = to_file->count() > 0;
    if (const auto problem = check_arguments_problem(a)) return cli::print_usage_error(*problem);
    cli::check_request request{path_from_utf8(a.database), path_from_utf8(a.client),
                               *filter_named(a.filter_mode), *output_of(a.text), std::nullopt};
    if (a.output_given) {
        const std::filesystem::path path = path_from_utf8(a.result_file);
        request.file = cli::result_file{path, *cli::result_format_of(path)};
    }
    return cli::run_check_command(request);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    if (quillmere::cli::started_from_explorer(argc)) {
        quillmere::cli::explain_and_wait_for_a_key();
        return 0;
    }
    const quillmere::cli::utf8_console console;
    const quillmere::cli::utf8_arguments arguments(argc, argv);
    return run(arguments.argc(), arguments.argv());
#else
    return run(argc, argv);
#endif
}
