#include <CLI/CLI.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/check_command.hpp"
#include "cli/clean_command.hpp"
#include "cli/result_table.hpp"
#include "cli/utf8_path.hpp"
#include "core/reconcile/texts.hpp"

#ifdef _WIN32
#include "cli/windows_console.hpp"
#endif

namespace {

using namespace quillmere;
using quillmere::cli::check_output;
using quillmere::cli::path_from_utf8;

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

    std::string database_file, client_file, result_file, filter_mode(texts::filter_all);
    check_output output = check_output::view;
    CLI::App* check = app.add_subcommand(
        "check", "Check every client account against the database list and print the result rows");
    check->add_option("DATABASE", database_file, "the database list file")->required();
    check->add_option("CLIENT", client_file, "the client list file")->required();
    check
        ->add_option("--filter", filter_mode,
                     "rows to print with --text view or to write with --output: 全部 (default), "
                     "正确, 疑似错误, 数据库无此账户")
        ->check(CLI::IsMember(
            std::vector<std::string>(texts::filter_modes.begin(), texts::filter_modes.end())));
    const std::map<std::string, check_output> outputs{{"view", check_output::view},
                                                      {"final", check_output::final},
                                                      {"problems", check_output::problems}};
    CLI::Option* text =
        check
            ->add_option("--text", output,
                         "view: the filtered rows (default); final: every final account; "
                         "problems: the suspected and missing records")
            ->transform(CLI::CheckedTransformer(outputs, CLI::ignore_case));
    CLI::Option* to_file =
        check
            ->add_option(
                "--output", result_file,
                "write the filtered rows with a heading row to FILE (.xlsx or .csv) instead "
                "of printing them")
            ->check(CLI::Validator(
                [](std::string& file) {
                    return cli::result_format_of(path_from_utf8(file))
                               ? std::string()
                               : "the result file must end in .xlsx or .csv: " + file;
                },
                "FILE.xlsx|FILE.csv"))
            ->excludes(text);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 returns 0 for --help; every usage error exits 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (clean->parsed()) return cli::run_clean(path_from_utf8(clean_file));
    if (check->parsed()) {
        cli::check_request request{path_from_utf8(database_file), path_from_utf8(client_file),
                                   filter_mode, output, std::nullopt};
        if (to_file->count() > 0) {
            const std::filesystem::path path = path_from_utf8(result_file);
            request.file = cli::result_file{path, *cli::result_format_of(path)};
        }
        return cli::run_check_command(request);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    const quillmere::cli::utf8_console console;
    const quillmere::cli::utf8_arguments arguments(argc, argv);
    return run(arguments.argc(), arguments.argv());
#else
    return run(argc, argv);
#endif
}
