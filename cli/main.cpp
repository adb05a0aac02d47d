#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>

#include "cli/clean_command.hpp"

int main(int argc, char** argv) {
    CLI::App app{
        "quillmere-cli: clean account lists and check client accounts against a database list"};
    app.require_subcommand(1);

    std::string clean_file;
    CLI::App* clean = app.add_subcommand(
        "clean", "Print the distinct cleaned accounts of one list file (.txt, .csv, .xlsx, .xls)");
    clean->add_option("FILE", clean_file, "the list file")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 exits 0 for --help; every usage error exits 2.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (clean->parsed()) return quillmere::cli::run_clean(std::filesystem::path(clean_file));
    return 2;
}
