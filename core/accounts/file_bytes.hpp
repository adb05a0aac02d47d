#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace quillmere {

// Largest list file read into memory; a real account list is a few tens of megabytes.
inline constexpr std::size_t max_list_file_bytes = std::size_t{1} << 30;

// A list file opened for binary reading. Throws load_error naming the file when it is missing,
// a folder or unreadable.
std::ifstream open_list_file(const std::filesystem::path& path);

// The whole content of a file. Throws load_error naming the file when it is missing, a
// folder, unreadable or larger than max_list_file_bytes.
std::string read_file_bytes(const std::filesystem::path& path);

// The file name as the operator sees it (UTF-8), for messages.
std::string display_name(const std::filesystem::path& path);

}  // namespace quillmere
