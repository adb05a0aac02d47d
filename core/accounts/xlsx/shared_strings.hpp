#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/xlsx/workbook_zip.hpp"
#include "core/accounts/xlsx/xml_part_parser.hpp"

namespace quillmere::xlsx {

// The workbook's shared string table, held as one block of text: a million short strings cost
// their bytes and four more each, not a std::string apiece.
class shared_strings {
  public:
    shared_strings() = default;
    // A table that may take at most `max_bytes` (text and index).
    explicit shared_strings(std::uint64_t max_bytes) : max_bytes_(max_bytes) {}

    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(text_).substr(begin, ends_[index] - begin);
    }

    // Room for the strings of a part of `part_bytes`, within the table's bound. Growing a block
    // of text copies it, and for a moment holds it twice.
    void reserve(std::uint64_t part_bytes);
    // Throws workbook_problem past max_shared_strings, max_shared_string_bytes or the table's
    // own bound.
    void add(std::string_view text);

    // Bytes of text and index the table holds.
    std::uint64_t bytes() const { return text_.size() + ends_.size() * sizeof(std::uint32_t); }

  private:
    std::string text_;
    std::vector<std::uint32_t> ends_;
    std::uint64_t max_bytes_ = UINT64_MAX;
};

// Reads the shared string table part (<sst><si>…</si></sst>) into at most `max_bytes`.
shared_strings read_shared_strings(const workbook_zip& zip, std::string_view part,
                                   std::uint64_t max_bytes,
                                   markup_reading reading = markup_reading::scanner_first);

}  // namespace quillmere::xlsx
