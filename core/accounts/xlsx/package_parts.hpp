#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/xlsx/workbook_zip.hpp"

// How the parts of a package point at each other: relationships and declared content types.
namespace quillmere::xlsx {

struct relationship {
    std::string id;
    std::string type;    // a URI ending in the kind, e.g. ".../relationships/worksheet"
    std::string target;  // the resolved part name
};

// The internal relationships of `source_part` ("" for the package); external ones (links to
// other files or web addresses) are left out. None when the relationships part is missing.
std::vector<relationship> read_relationships(const workbook_zip& zip, std::string_view source_part);

// Whether a relationship is of `kind` ("worksheet", "sharedStrings", ...), in the transitional
// and the strict vocabulary alike: both end with "/kind".
bool is_relationship_kind(const relationship& r, std::string_view kind);

// The first part that [Content_Types].xml declares with `content_type`, if any.
std::optional<std::string> find_part_by_content_type(const workbook_zip& zip,
                                                     std::string_view content_type);

}  // namespace quillmere::xlsx
