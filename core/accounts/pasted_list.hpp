#pragma once

#include <cstddef>
#include <string_view>

#include "core/accounts/account_list.hpp"
#include "core/accounts/load_options.hpp"

namespace quillmere {

// A spreadsheet column of a million accounts copied whole is about 20 MB of text.
inline constexpr std::size_t max_pasted_bytes = std::size_t{64} << 20;

// What the operator pasted (UTF-8), read as a list. Text with a tab anywhere is a table, as a
// copied range of cells comes out of a spreadsheet: fields separated by tabs, quoted as
// spreadsheets quote them, the first line the header; its column is chosen as a CSV file's is,
// or as `options` names it. Text without a tab is lines, as a text file's. Line numbers count
// the pasted lines. Throws load_error whose message names the clipboard for text past
// max_pasted_bytes, text with control characters other than tabs and line breaks (bytes that
// are not text), and whatever the readers refuse; choice_error for a sheet or encoding, or for
// a column of text that has none.
account_list read_pasted_list(std::string_view text, const load_options& options = {});

}  // namespace quillmere
