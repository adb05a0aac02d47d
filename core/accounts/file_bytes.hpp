#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <string>

namespace quillmere {

// Largest list file read into memory; a real account list is a few tens of megabytes.
inline constexpr std::size_t max_list_file_bytes = std::size_t{1} << 30;

// Throws load_error naming the file when `path` exists but is no regular file: a folder, or a
// named pipe, device or socket, whose reading could wait for ever or never end. A missing
// path passes: opening it says so.
void require_regular_file(const std::filesystem::path& path);

// A list file opened for binary reading. Throws load_error naming the file when it is missing,
// no regular file (see require_regular_file) or unreadable.
std::ifstream open_list_file(const std::filesystem::path& path);

// The whole content of a file. Throws load_error naming the file when it cannot be opened, is
// larger than max_list_file_bytes (told by its size, before anything is read) or changes size
// while it is read.
std::string read_file_bytes(const std::filesystem::path& path);

// The size of the list file at `path`, named `file_name` in messages. Throws load_error when
// it cannot be told or is larger than max_list_file_bytes.
std::uint64_t list_file_size(const std::filesystem::path& path, const std::string& file_name);

// Reads exactly `count` bytes of `in` into `to`. Throws load_error when the stream fails, or
// ends sooner: another program is writing the file.
void read_exactly(std::istream& in, char* to, std::size_t count, const std::string& file_name);
// Throws load_error unless `in` is at its end: another program is writing the file.
void require_end(std::istream& in, const std::string& file_name);

// The reading step of read_file_bytes: the `size` bytes that `in` should hold, read a few
// megabytes at a time, each reported as read_stage::reading and each a point where called-off
// work stops (read_progress.hpp). Throws load_error when the stream ends sooner or holds more:
// another program is writing the file.
std::string read_exact_bytes(std::istream& in, std::uint64_t size, const std::string& file_name);

// What is said of a file whose size changed while it was read, after "文件" and its name.
inline constexpr const char* changed_while_read =
    "在读取过程中大小发生了变化（可能正被其他程序写入），请等它写完后重新导入";

// The file name as the operator sees it (UTF-8), for messages; the folder's name for a path
// that ends in a separator.
std::string display_name(const std::filesystem::path& path);

}  // namespace quillmere
