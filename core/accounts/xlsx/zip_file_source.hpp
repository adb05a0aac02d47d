#pragma once

#include <cstdint>
#include <fstream>

#include <zip.h>

namespace quillmere::xlsx {

// A seekable libzip source over an open file stream of `size` bytes. libzip's own file source
// takes a narrow char* path, which cannot name every file on Windows; a stream opened from a
// std::filesystem::path can. The source owns the stream. A read that comes up short, or that
// reaches `size` while the stream holds more, sets `size_changed`: another program is writing
// the file, which must outlive the source. Returns nullptr with `error` set when libzip cannot
// create it.
zip_source_t* make_zip_file_source(std::ifstream in, std::uint64_t size, bool& size_changed,
                                   zip_error_t* error);

}  // namespace quillmere::xlsx
