#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cli/result_file.hpp"
#include "core/reconcile/status_filter.hpp"

namespace quillmere::cli {

enum class check_output { view, final, problems };

// Where the rows of the current view go instead of stdout: a table file of that format.
struct result_file {
    std::filesystem::path path;
    result_format format = result_format::csv;
};

struct check_request {
    std::filesystem::path database;
    std::filesystem::path client;
    status_filter filter;
    check_output output = check_output::view;
    std::optional<result_file> file;
};

// quillmere-cli check DATABASE CLIENT: loads both lists, runs the check and prints one of the
// clipboard texts on stdout, or writes the current view to a table file; on stderr the column
// each table list was read from, then the summary as the last line. A result file that is one
// of the lists is refused before anything is loaded (exit code 2). Every failure (a load, the
// check, the output, memory running out) is one message on stderr and nothing on stdout.
// Returns the exit code.
int run_check_command(const check_request& request);

}  // namespace quillmere::cli
