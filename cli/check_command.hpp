#pragma once

#include <filesystem>
#include <string>

namespace quillmere::cli {

enum class check_output { view, final, problems };

// quillmere-cli check DATABASE CLIENT: loads both lists, runs the check and prints one of the
// clipboard texts on stdout and the summary as the last line on stderr. Returns the exit code.
int run_check_command(const std::filesystem::path& database, const std::filesystem::path& client,
                      const std::string& filter_mode, check_output output);

}  // namespace quillmere::cli
