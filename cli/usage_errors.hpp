#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace quillmere::cli {

// The operator's words for a call that the argument parser refused: a missing command or
// argument, one too many, an option without its value or given twice. `app` is the parser after
// the failed parse. Arguments are quoted as given; print_error_line escapes their control
// characters.
std::string describe_parse_error(const CLI::ParseError& error, const CLI::App& app);

}  // namespace quillmere::cli
