#pragma once

#include <string>

namespace quillmere::cli {

// Everything on standard input, byte for byte (no line ends translated). Throws load_error
// when it cannot be read or holds more than a list file may (max_list_file_bytes).
std::string read_standard_input();

}  // namespace quillmere::cli
