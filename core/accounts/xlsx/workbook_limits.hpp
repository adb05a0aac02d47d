#pragma once

#include <cstddef>
#include <cstdint>

#include "core/accounts/deduplicate.hpp"

// Bounds on what a workbook can make the reader decompress, parse and hold. Real workbooks stay
// far below them; a hostile one (a zip bomb, a giant shared-string table) is stopped with a
// message instead of exhausting the machine.
namespace quillmere::xlsx {

inline constexpr std::size_t max_sheet_rows = 1048576;
inline constexpr std::size_t max_sheet_columns = 16384;

// A full 1,048,576-row worksheet with 50 filled columns is about 2 GB of XML.
inline constexpr std::uint64_t max_sheet_part_bytes = std::uint64_t{4} << 30;
inline constexpr std::uint64_t max_shared_strings_part_bytes = std::uint64_t{4} << 30;
// Bloated style sheets of workbooks edited for years reach a few megabytes.
inline constexpr std::uint64_t max_styles_part_bytes = std::uint64_t{64} << 20;
// Relationships, the workbook part and the content types.
inline constexpr std::uint64_t max_small_part_bytes = std::uint64_t{16} << 20;

inline constexpr std::size_t max_shared_strings = std::size_t{1} << 26;
inline constexpr std::size_t max_shared_string_bytes = std::size_t{1} << 30;

// What decompressed text a workbook may make the reader hold: its shared strings (and four
// bytes of index each) and the cleaned accounts of its list together. A real workbook holds
// text that it stores compressed a few times over at most, beside a sheet that takes more
// room than its strings; a small file that expands to hundreds of megabytes of text is a bomb.
constexpr std::uint64_t max_workbook_text_bytes(std::uint64_t file_size) {
    return base_list_text_bytes + 3 * file_size;
}

// Entries of a package's central directory. libzip holds a few hundred bytes for each entry
// it lists, also for an entry that is only listed: three million such entries take 150 MB of
// file and 900 MB of memory. A workbook has a few files for each sheet, picture and chart.
inline constexpr std::uint64_t max_zip_entries = std::uint64_t{1} << 18;

// What all the parts of a package may decompress to together: a real workbook's XML is a few
// to twenty-odd times its file, while deflate reaches a thousand times. Past this a file of
// deflate bombs stops as early as a file of that size can be read, rather than after every
// part has reached its own bound (inflating such runs goes at about half a gigabyte a second).
constexpr std::uint64_t max_inflated_bytes(std::uint64_t file_size) {
    return (std::uint64_t{256} << 20) + 64 * file_size;
}

// A spreadsheet cell holds at most 32,767 characters; four UTF-8 bytes each at most.
inline constexpr std::size_t max_cell_text_bytes = 32767 * 4;

// The header and the first 100 data rows are held whole until the account column is chosen:
// 100 rows of a thousand filled columns take a few megabytes.
inline constexpr std::size_t max_sample_bytes = std::size_t{32} << 20;

// expat holds a whole tag or comment in memory until it ends; none of a real workbook comes
// near this, while text between tags is handed over in pieces and does not count.
inline constexpr std::uint64_t max_markup_bytes = std::uint64_t{4} << 20;

// expat keeps every open element; real workbooks nest a dozen deep.
inline constexpr int max_element_depth = 256;

}  // namespace quillmere::xlsx
