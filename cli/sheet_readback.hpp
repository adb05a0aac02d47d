#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/zip_writer.hpp"

namespace quillmere::cli {

// Reads the deflated pieces of a worksheet back from `file` (open for reading at its start,
// closed when done) and inflates them on every processor: each must come back as the bytes it
// was made of, by size and checksum, and the last end the deflate stream. Returns the rows they
// hold (rows never straddle two pieces), or sets `failure` to what did not come back.
std::size_t rows_read_back(std::FILE* file, const std::vector<placed_piece>& pieces,
                           std::string& failure);

}  // namespace quillmere::cli
