#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/account_list.hpp"
#include "core/accounts/load_options.hpp"

namespace quillmere {

// A CSV table has at most as many columns as a spreadsheet (16,384), and no field of an
// account list comes near a megabyte (a spreadsheet cell holds 32,767 characters).
inline constexpr std::size_t max_csv_columns = 16384;
inline constexpr std::size_t max_csv_field_bytes = std::size_t{1} << 20;

// How a table is written as text: what separates its fields, and how messages name it.
struct table_text_format {
    char separator = ',';
    std::string place = "CSV 文件";  // "CSV 文件第 3 行"
    std::string whole = "文件";      // "直到文件末尾"
    std::string no_header = "CSV 文件没有表头行（文件是空的，或只有空行）";
};

// Splits CSV text into rows of fields, one row at a time. Fields are separated by commas (or
// `separator`); a field that starts with a quotation mark is quoted: separators and line breaks
// inside are data, a doubled quotation mark is one, and text after the closing quotation mark
// is appended. A quotation mark anywhere else is an ordinary character. LF, CRLF and a lone CR
// end rows; lines that are empty or hold only spaces and tabs are skipped. A leading byte-order
// mark is ignored. Messages name the text as `format` does.
class csv_rows {
  public:
    explicit csv_rows(std::string_view text, table_text_format format = {});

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
    std::string line_text(std::size_t line) const;

    std::string_view text_;
    table_text_format format_;
    const bool* ends_unquoted_;  // by byte: whether it ends an unquoted field
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::size_t row_line_ = 0;
    std::size_t field_count_ = 0;
    std::vector<std::string_view> fields_;
    std::deque<std::string> unescaped_;  // quoted fields that could not stay views into the text
};

// A table's UTF-8 text as an account list: header row, accounts from the column detect_column
// picks or `column` names. A data row with more fields than the header is an error (a shifted
// row would put the wrong cell in the account column); shorter rows are padded with empty texts.
account_list read_table_text(std::string_view text, const table_text_format& format,
                             const std::optional<column_choice>& column);

// A CSV account list: strict UTF-8, then read_table_text.
account_list read_csv_list(std::string_view bytes, const std::string& file_name,
                           const std::optional<column_choice>& column = std::nullopt);

}  // namespace quillmere
