#pragma once

#include <cstddef>
#include <string_view>

namespace quillmere {

// Plain Levenshtein distance over code points of two UTF-8 texts: inserting, deleting or
// substituting one code point costs 1 (swapping two neighbours costs 2). The dynamic-programming
// table of Wagner and Fischer ("The String-to-String Correction Problem", JACM 1974) is
// computed in full, one row at a time, with no cut-off: this is the reference the fast matcher
// is tested against, never used by it.
std::size_t levenshtein_distance(std::string_view a, std::string_view b);

}  // namespace quillmere
