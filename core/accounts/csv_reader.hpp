#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/account_list.hpp"

namespace quillmere {

// A CSV table has at most as many columns as a spreadsheet (16,384), and no field of an
// account list comes near a megabyte (a spreadsheet cell holds 32,767 characters).
inline constexpr std::size_t max_csv_columns = 16384;
inline constexpr std::size_t max_csv_field_bytes = std::size_t{1} << 20;

// Splits CSV text into rows of fields, one row at a time. Fields are separated by commas; a
// field that starts with a quotation mark is quoted: commas and line breaks inside are data, a
// doubled quotation mark is one, and text after the closing quotation mark is appended. A
// quotation mark anywhere else is an ordinary character. LF, CRLF and a lone CR end rows;
// lines that are empty or hold only spaces and tabs are skipped. A leading byte-order mark is
// ignored.
class csv_rows {
  public:
    explicit csv_rows(std::string_view text);

    // Reads the next row, keeping its first `keep` fields and only counting the others; false
    // at the end of the text. Throws load_error for a quoted field that is never closed or a
    // kept field longer than max_csv_field_bytes.
    bool next(std::size_t keep = max_csv_columns);

    // The kept fields of the row: views into the text or into the parser's own storage, valid
    // until the next call.
    const std::vector<std::string_view>& fields() const { return fields_; }
    // How many fields the row has, kept or not.
    std::size_t field_count() const { return field_count_; }
    // The 1-based line the row starts on.
    std::size_t line() const { return row_line_; }

  private:
    void consume_line_end();
    void skip_blank_lines();
    std::size_t unquoted_end(std::size_t from) const;
    std::string_view read_quoted(bool keep);
    void count_lines(std::size_t from, std::size_t to);
    void require_short(std::string_view field) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::size_t row_line_ = 0;
    std::size_t field_count_ = 0;
    std::vector<std::string_view> fields_;
    std::deque<std::string> unescaped_;  // quoted fields that could not stay views into the text
};

// A CSV account list: strict UTF-8, header row, accounts from the column detect_column picks.
// A data row with more fields than the header is an error (a shifted row would put the wrong
// cell in the account column); shorter rows are padded with empty texts.
account_list read_csv_list(std::string_view bytes, const std::string& file_name);

}  // namespace quillmere
