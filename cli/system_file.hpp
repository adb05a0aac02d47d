#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

// The calls on an open file that writing a result needs, which each system spells its own way:
// the descriptors of the C library, through POSIX calls (system_file_posix.cpp) or those of
// the Windows C runtime (system_file_windows.cpp). Each fails as its C call does, with errno.
namespace quillmere::cli {

// Creates `path` for reading and writing, in binary, never opening what is already there, and
// not inherited by programs started later. A `private_file` may be read by its owner alone
// until it is complete, where the system has such permissions; otherwise it gets what the umask
// leaves of 0666, as any new file. Returns the descriptor, or -1.
int create_new_file(const std::filesystem::path& path, bool private_file);

// Writes the first bytes of `bytes`, how many the system takes at once (one call, tried again
// when a signal cuts it short). Returns how many it wrote, or -1.
std::int64_t write_some(int descriptor, std::string_view bytes);

// The file's size as the system sees it, or -1.
std::int64_t file_size(int descriptor);

void close_file(int descriptor);

// A stream that reads the file through a descriptor of its own, so that reading leaves the
// writer's position untouched, or nullptr.
std::FILE* open_reading_copy(int descriptor);

}  // namespace quillmere::cli
