#pragma once

#include <filesystem>

namespace quillmere::cli {

// quillmere-cli clean FILE: the unique cleaned accounts on stdout, one per line; counts, the
// chosen column and precision warnings on stderr. Returns the exit code.
int run_clean(const std::filesystem::path& file);

}  // namespace quillmere::cli
