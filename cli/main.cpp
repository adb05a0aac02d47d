#include <CLI/CLI.hpp>

#include <filesystem>
#include <map>
#include <string>

#include "cli/check_command.hpp"
#include "cli/clean_command.hpp"

int main(int argc, char** argv) {
    using quillmere::cli::check_output;

    CLI::App app{
        "quillmere-cli: clean account lists and check client accounts against a database list"};
    app.require_subcommand(1);

    std::string clean_file;
    CLI::App* clean = app.add_subcommand(
        "clean", "Print the distinct cleaned accounts of one list file (.txt, .csv, .xlsx, .xls)");
    clean->add_option("FILE", clean_file, "the list file")->required();

    std::string database_file, client_file, filter_mode = "全部";
    check_output output = check_output::view;
    CLI::App* check = app.add_subcommand(
        "check", "Check every client account against the database list and print the result rows");
    check->add_option("DATABASE", database_file, "the database list file")->required();
    check->add_option("CLIENT", client_file, "the client list file")->required();
    check->add_option(
        "--filter", filter_mode,
        "rows to print with --text view: 全部 (default), 正确, 疑似错误, 数据库无此账户");
    const std::map<std::string, check_output> outputs{{"view", check_output::view},
                                                      {"final", check_output::final},
                                                      {"problems", check_output::problems}};
    check
        ->add_option("--text", output,
                     "view: the filtered rows (default); final: every final account; "
                     "problems: the suspected and missing records")
        ->transform(CLI::CheckedTransformer(outputs, CLI::ignore_case));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 returns 0 for --help; every usage error exits 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (clean->parsed()) return quillmere::cli::run_clean(std::filesystem::path(clean_file));
    if (check->parsed()) {
        return quillmere::cli::run_check_command(std::filesystem::path(database_file),
                                                 std::filesystem::path(client_file), filter_mode,
                                                 output);
    }
    return 2;
}
