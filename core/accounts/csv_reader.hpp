#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/account_list.hpp"

namespace quillmere {

// Receives one row's fields and the 1-based line the row starts on. The fields are views into
// the text or into the parser's own storage, valid until the handler returns.
using csv_row_handler =
    std::function<void(const std::vector<std::string_view>& fields, std::size_t line)>;

// Splits CSV text into rows of fields, calling on_row for each row. Fields are separated by commas;
// a field that starts with a quotation mark is quoted: commas and line breaks inside are data, a
// doubled quotation mark is one, and text after the closing quotation mark is appended. A quotation
// mark anywhere else is an ordinary character. LF, CRLF and a lone CR end rows; lines that are
// empty or hold only spaces and tabs are skipped. A leading byte-order mark is ignored.
// Throws load_error for a quoted field that is never closed.
void parse_csv(std::string_view text, const csv_row_handler& on_row);

// A CSV account list: strict UTF-8, header row, accounts from the column detect_column picks.
// A data row with more fields than the header is an error (a shifted row would put the wrong
// cell in the account column); shorter rows are padded with empty texts.
account_list read_csv_list(std::string_view bytes, const std::string& file_name);

}  // namespace quillmere
