#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "cli/check_command.hpp"
#include "cli/chinese_help.hpp"
#include "cli/clean_command.hpp"
#include "cli/explorer_start.hpp"
#include "cli/output.hpp"
#include "cli/result_file.hpp"
#include "cli/usage_errors.hpp"
#include "cli/utf8_console.hpp"
#include "core/accounts/load_options.hpp"
#include "core/app_state.hpp"
#include "core/reconcile/status_filter.hpp"
#include "core/support/ascii_case.hpp"
#include "core/support/utf8_path.hpp"

namespace {

using namespace quillmere;
using quillmere::cli::check_output;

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

// How one list is to be read, as its options give it: --column, --sheet and --encoding (for
// check, with "database-" or "client-" after the dashes).
struct list_arguments {
    std::string file, column, sheet, encoding;
    CLI::Option* column_option = nullptr;
    CLI::Option* sheet_option = nullptr;
    CLI::Option* encoding_option = nullptr;

    // Adds the three options to `command`, their names after `prefix` ("--", "--database-").
    void add_options(CLI::App& command, const std::string& prefix, const std::string& whose) {
        column_option = command.add_option(
            prefix + "column", column,
            whose + "的账号列：列号（从 1 数起）或表头文字；不给出时按列中的值自动选择");
        column_option->type_name("N|表头");
        sheet_option = command.add_option(
            prefix + "sheet", sheet,
            whose + "的工作表（.xlsx、.xls）：第几张（从 1 数起）或名称；不给出时读第 1 张工作表");
        sheet_option->type_name("N|名称");
        encoding_option = command.add_option(
            prefix + "encoding", encoding,
            whose +
                "的编码（.txt、.csv，也包括标准输入）：utf-8（默认）或 gb18030（GBK 也按它读）");
        encoding_option->type_name("utf-8|gb18030");
    }
};

// A number of ASCII digits is a position counted from 1; anything else a name.
template <class Choice>
std::optional<std::string> parse_choice(const std::string& value, const CLI::Option& option,
                                        const char* counted, std::optional<Choice>& choice) {
    if (option.count() == 0) return std::nullopt;
    const bool number =
        !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
    if (!number) {
        if (value.empty()) return option.get_name() + " 不能是空的";
        choice = Choice{value};
        return std::nullopt;
    }
    std::size_t position = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), position);
    if (error != std::errc() || position == 0) {
        return option.get_name() + " 的" + counted + "从 1 数起，不能是“" + value + "”";
    }
    choice = Choice{position - 1};
    return std::nullopt;
}

// The options of one list as load options, or why they are not.
std::optional<std::string> options_problem(const list_arguments& a, load_options& options) {
    if (auto problem = parse_choice(a.column, *a.column_option, "列号", options.column)) {
        return problem;
    }
    if (auto problem = parse_choice(a.sheet, *a.sheet_option, "工作表序号", options.sheet)) {
        return problem;
    }
    if (a.encoding_option->count() > 0) {
        const std::string word = ascii_lower(a.encoding);
        if (word == "utf-8" || word == "utf8") {
            options.encoding = text_encoding::utf8;
        } else if (word == "gb18030") {
            options.encoding = text_encoding::gb18030;
        } else {
            return a.encoding_option->get_name() + " 只能是 utf-8 或 gb18030，不能是“" +
                   a.encoding + "”";
        }
    }
    return std::nullopt;
}

// The options of check as given, before they are turned into a request.
struct check_arguments {
    list_arguments database, client;
    std::string result_file, filter_mode{filter_text({})}, text{"view"};
    bool filter_given = false, text_given = false, output_given = false, progress = false;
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
    if (a.database.file == "-" && a.client.file == "-") {
        return "只有一份名单可以从标准输入（-）读取";
    }
    return std::nullopt;
}

// The lists and rows of the check, kept until the process ends (main).
app_state& check_state() {
    static app_state state;
    return state;
}

int run(int argc, const char* const* argv) {
    CLI::App app{"quillmere-cli：清洗账号名单，并把客户提交的账号与数据库号码核对"};
    cli::speak_chinese(app);
    app.require_subcommand(1);
    // Under Windows CLI11 would take /data/list.txt for an option; a path is never one.
    app.allow_windows_style_options(false);
    app.footer(
        "名单文件可以是 .txt、.csv、.xlsx、.xls；文件名写 - 时从标准输入读取，每行一个账号。\n"
        "每个命令的选项：quillmere-cli clean --help、quillmere-cli check --help");

    list_arguments cleaned;
    bool clean_progress = false;
    CLI::App* clean =
        app.add_subcommand("clean", "打印一份名单清洗、去重后的账号，每行一个")->group("命令");
    cli::speak_chinese_in(*clean);
    clean->add_option("FILE", cleaned.file, "名单文件；- 表示标准输入")->required();
    cleaned.add_options(*clean, "--", "名单");
    clean->add_flag("--progress", clean_progress,
                    "在标准错误上显示进度：读取文件、清洗去重各到了百分之几");

    check_arguments a;
    CLI::App* check =
        app.add_subcommand("check", "把每个客户账号与数据库号码核对，打印结果行")->group("命令");
    cli::speak_chinese_in(*check);
    check->add_option("DATABASE", a.database.file, "数据库号码文件；- 表示标准输入")->required();
    check->add_option("CLIENT", a.client.file, "客户提交号码文件；- 表示标准输入")->required();
    CLI::Option* filter = check->add_option(
        "--filter", a.filter_mode,
        "--text view 打印、或 --output 写出的行：全部（默认）、正确、疑似错误、数据库无此账户");
    CLI::Option* text = check->add_option("--text", a.text,
                                          "view：筛选后的行（默认）；final：每一行的最终修正号码；p"
                                          "roblems：疑似错误和数据库无此账户的记录");
    CLI::Option* to_file = check->add_option(
        "--output", a.result_file, "把筛选后的行连同表头写入文件（.xlsx 或 .csv），不再打印");
    to_file->type_name("FILE");
    a.database.add_options(*check, "--database-", "数据库号码");
    a.client.add_options(*check, "--client-", "客户提交号码");
    check->add_flag("--progress", a.progress,
                    "在标准错误上显示进度：读取文件、清洗去重（两份名单合计）、核对各到了百分之几");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help
    } catch (const CLI::ParseError& e) {
        cli::print_usage_error(cli::describe_parse_error(e, app));
        cli::print_error_line("用法见 quillmere-cli --help");
        return 2;
    }
    if (clean->parsed()) {
        cli::list_request list{path_from_utf8(cleaned.file), {}};
        if (const auto problem = options_problem(cleaned, list.options)) {
            return cli::print_usage_error(*problem);
        }
        return cli::run_clean(list, clean_progress);
    }
    if (!check->parsed()) return 2;

    a.filter_given = filter->count() > 0;
    a.text_given = text->count() > 0;
    a.output_given = to_file->count() > 0;
    if (const auto problem = check_arguments_problem(a)) return cli::print_usage_error(*problem);
    cli::check_request request{{path_from_utf8(a.database.file), {}},
                               {path_from_utf8(a.client.file), {}},
                               *filter_named(a.filter_mode),
                               *output_of(a.text),
                               std::nullopt,
                               a.progress};
    for (auto [arguments, list] :
         {std::pair{&a.database, &request.database}, std::pair{&a.client, &request.client}}) {
        if (const auto problem = options_problem(*arguments, list->options)) {
            return cli::print_usage_error(*problem);
        }
    }
    if (a.output_given) {
        const std::filesystem::path path = path_from_utf8(a.result_file);
        request.file = cli::result_file{path, *cli::result_format_of(path)};
    }
    return cli::run_check_command(request, check_state());
}

}  // namespace

int main(int argc, char** argv) {
    if (quillmere::cli::explained_a_start_from_explorer(argc)) return 0;
    const int code = quillmere::cli::run_in_utf8(argc, argv, run);
    // Every output is written and closed by now, and its failures reported; what is left is
    // what the check holds, which the system takes back at once. Freeing it row by row and
    // buffer by buffer first would make a large check wait on one core for nothing.
    std::fflush(nullptr);
    std::_Exit(code);
}
