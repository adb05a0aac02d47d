#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cli/list_request.hpp"
#include "cli/result_file.hpp"
#include "core/app_state.hpp"
#include "core/reconcile/status_filter.hpp"

namespace quillmere::cli {

enum class check_output { view, final, problems };

// Where the rows of the current view go instead of stdout: a table file of that format.
struct result_file {
    std::filesystem::path path;
    result_format format = result_format::csv;
};

struct check_request {
    list_request database;
    list_request client;
    status_filter filter;
    check_output output = check_output::view;
    std::optional<result_file> file;
    bool progress = false;  // the stages and how far each is, on stderr (progress_display)
};

// quillmere-cli check DATABASE CLIENT: loads both lists, runs the check and prints one of the
// clipboard texts on stdout, or writes the current view to a table file; on stderr the column
// each table list was read from and the hints of its reading, then the summary line, and
// after it how many missing rows the database holds with other leading zeros, when any do. A
// result file that is one of the lists is refused before anything is loaded, as is a column,
// sheet or encoding that a list cannot have or does not have (exit code 2). Every failure (a
// load, the check, the output, memory running out) is one message on stderr, with a hint when
// another choice may read the file, and nothing on stdout. Returns the exit code. The lists
// and rows stay in `state`, which the program leaves to the end of the process.
int run_check_command(const check_request& request, app_state& state);

}  // namespace quillmere::cli
