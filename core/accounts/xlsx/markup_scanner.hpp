#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/accounts/xlsx/xml_part_parser.hpp"

namespace quillmere::xlsx {

// Reads the content of one element of a part (a worksheet's <sheetData>, a string table's root)
// and hands its handler the events expat would: the same names without prefix, the same
// attributes, the same text after entities and line ends are resolved. It knows only the plain
// markup that spreadsheet writers emit: elements with ASCII names, attributes without
// references or line breaks, text with the five named entities and character references.
// Anything else (a comment, CDATA, a processing instruction, a name beyond ASCII, markup that
// is not well-formed) makes it
// stop and say so, and the part is read again by expat, which decides and names the place.
class markup_scanner {
  public:
    enum class outcome {
        need_more,    // every whole event of the bytes was handed over; the rest needs more
        section_end,  // the end tag of the element was reached (not handed over)
        unreadable,   // markup the scanner does not read: leave the part to expat
    };

    // `outer_depth` is how many elements are open around the content, that one included.
    markup_scanner(xml_handler& handler, int outer_depth)
        : handler_(handler), outer_depth_(outer_depth) {}

    // Hands over the events of bytes[0, size) and sets `consumed` to where it stopped: the
    // start of what needs more bytes, or of the section's end tag. The bytes may be changed
    // (attribute values are ended with a null in place). With `last`, no more bytes come.
    outcome scan(char* bytes, std::size_t size, bool last, std::size_t& consumed);

  private:
    enum class step { done, more, unreadable, section_end };
    step text(char*& at, char* end, bool last);
    step tag(char*& at, char* end);
    step end_tag(const char*& at, const char* end);

    xml_handler& handler_;
    int outer_depth_;
    std::vector<std::string> open_;  // qualified names of the elements open inside the section
    std::size_t depth_ = 0;
    // A tag with more attributes than a cell or a run ever has is left to expat.
    static constexpr std::size_t max_attributes = 16;
    std::array<const char*, 2 * max_attributes + 1> attributes_{};
    std::string decoded_;
};

}  // namespace quillmere::xlsx
