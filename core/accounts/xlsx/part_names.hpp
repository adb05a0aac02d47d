#pragma once

#include <string>
#include <string_view>

// Names of the parts of a workbook package: "xl/workbook.xml", with '/' separators and no
// leading '/'; the package itself is the empty name.
namespace quillmere::xlsx {

// The part a relationship of `source_part` points at: `target` is relative to the source
// part's folder unless it starts with '/'; '.' and '..' are resolved, and '..' never climbs
// above the package root.
std::string resolve_target(std::string_view source_part, std::string_view target);

// The part holding the relationships of `part`: "xl/workbook.xml" ->
// "xl/_rels/workbook.xml.rels", the package "" -> "_rels/.rels".
std::string relationships_part(std::string_view part);

}  // namespace quillmere::xlsx
