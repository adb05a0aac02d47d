#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/xls/codepage_decoder.hpp"

namespace quillmere::xls {

// How a workbook stores strings: BIFF8 in Unicode (8-bit Latin-1 or 16-bit units), BIFF5 as
// bytes in its code page.
struct string_encoding {
    bool unicode = true;
    codepage_decoder codepage{default_codepage};
};

// The data of a record and of the CONTINUE records after it, read as one run of bytes. A
// BIFF8 string whose characters run on into the next CONTINUE record restates there whether
// they are 8 or 16 bits wide; every other field simply goes on. Reading past the end throws
// xls_problem.
class continued_data {
  public:
    // `segments` holds at least the record's own data.
    explicit continued_data(const std::vector<std::string_view>& segments);

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    void skip(std::size_t count);
    bool at_end();

    // A string as UTF-8: a character count of `count_bytes` (1 or 2) bytes, then in BIFF8 an
    // option byte, the characters, and rich-text runs and phonetic data (skipped); in BIFF5
    // the bytes in the workbook's code page.
    std::string string(std::size_t count_bytes, const string_encoding& encoding);

    // The next BIFF8 string with a 2-byte count, as a view into the record, when it is plain
    // ASCII in 8-bit characters with no extras and within one record, as most are; otherwise
    // nothing, and nothing is read.
    std::optional<std::string_view> plain_string();

  private:
    bool next_segment();
    std::string unicode_characters(std::size_t count, bool wide);

    const std::vector<std::string_view>& segments_;
    std::size_t segment_ = 0;
    std::size_t pos_ = 0;
};

}  // namespace quillmere::xls
