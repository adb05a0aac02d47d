#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/accounts/account_list.hpp"

namespace quillmere {

// A plain text list: strict UTF-8, one raw record per line (LF, CRLF or a lone CR ends a
// line; empty lines count; a byte-order mark stays in the first record for the cleaning).
account_list read_text_list(std::string_view bytes, const std::string& file_name);

// The lines of a text file one thread cleans at a time: a megabyte of them.
inline constexpr std::size_t text_piece_bytes = std::size_t{1} << 20;

// How much of a text file read_text_file reads at a time: a piece for each of a few threads.
std::size_t text_read_bytes();

// The same, read from the file at `path` in pieces, so that a long list is never held beside
// its file. Throws load_error as read_file_bytes does, and when the file changes while read.
account_list read_text_file(const std::filesystem::path& path);

}  // namespace quillmere
