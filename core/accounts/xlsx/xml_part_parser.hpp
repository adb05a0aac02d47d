#pragma once

#include <cstdint>
#include <string_view>

#include "core/accounts/xlsx/workbook_zip.hpp"

namespace quillmere::xlsx {

// How a reader reads the bulk of its part: through the markup scanner where it can, or through
// expat alone, the judge that the scanner is held against.
enum class markup_reading { scanner_first, expat_only };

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
    // Asked by scan_part right after each start_element: whether the content of the element
    // just started, up to its end tag, is the bulk of the part that the markup scanner may read.
    virtual bool scan_content() const { return false; }
};

// Streams one part of the package through expat into `handler`. Throws workbook_problem when
// the part is missing, larger than `max_bytes` decompressed, not well-formed XML, holds a tag
// longer than max_markup_bytes, or has a DOCTYPE (real workbooks have none, and refusing it
// shuts out entity tricks; expat's own guard against entity expansion stays on too). Between
// chunks it stops when the work of this thread is called off (cancel_scope) and, with
// `reports_progress`, reports the bytes decompressed so far (read_progress_scope).
void parse_part(const workbook_zip& zip, std::string_view part, std::uint64_t max_bytes,
                xml_handler& handler, bool reports_progress = false);

// parse_part, with the content of the element that the handler names (scan_content) read by
// the markup scanner instead of expat, which is several times faster on the plain markup that
// spreadsheet writers emit and hands the handler the same events. Returns false when that
// content, or what follows it, is of a kind the scanner leaves to expat: the handler may have
// seen part of the events and is to be discarded, and the part read again with parse_part,
// which decides what it holds and says where it is wrong. Throws as parse_part does for
// everything else: what the handler throws, a part that cannot be read or decompressed, and
// errors of the XML before the content, which expat reads as parse_part would.
bool scan_part(const workbook_zip& zip, std::string_view part, std::uint64_t max_bytes,
               xml_handler& handler, bool reports_progress = false);

// The name without its namespace prefix: "x:c" -> "c".
std::string_view local_name(const char* name);

// The value of the attribute whose name without prefix is `name`, or nullptr.
const char* find_attribute(const char** attributes, std::string_view name);

}  // namespace quillmere::xlsx
