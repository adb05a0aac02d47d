#pragma once

#include <cstdint>
#include <string_view>

#include "core/accounts/xlsx/workbook_zip.hpp"

namespace quillmere::xlsx {

// Receives the events of one XML part. Element names come without their namespace prefix
// (some writers emit x:c for c); attributes are expat's null-terminated name/value pairs.
// A handler may throw: parsing stops and the exception reaches the caller of parse_part.
class xml_handler {
  public:
    virtual ~xml_handler() = default;
    virtual void start_element(std::string_view name, const char** attributes) = 0;
    virtual void end_element(std::string_view name) = 0;
    // Text between tags, in pieces of any size.
    virtual void character_data(std::string_view /*text*/) {}
};

// Streams one part of the package through expat into `handler`. Throws workbook_problem when
// the part is missing, larger than `max_bytes` decompressed, not well-formed XML, holds a tag
// longer than max_markup_bytes, or has a DOCTYPE (real workbooks have none, and refusing it
// shuts out entity tricks; expat's own guard against entity expansion stays on too).
void parse_part(const workbook_zip& zip, std::string_view part, std::uint64_t max_bytes,
                xml_handler& handler);

// The name without its namespace prefix: "x:c" -> "c".
std::string_view local_name(const char* name);

// The value of the attribute whose name without prefix is `name`, or nullptr.
const char* find_attribute(const char** attributes, std::string_view name);

}  // namespace quillmere::xlsx
