#pragma once

#include <cstddef>
#include <string_view>

namespace quillmere {

// The Levenshtein distance of a and b (code points) when it is at most `bound`, else
// bound + 1. `bound` is at most 2. Costs a few passes over the texts instead of the full table:
// after the common start and end are cut off, only the handful of edit sequences that fit the
// bound are tried.
std::size_t bounded_distance(std::u32string_view a, std::u32string_view b, std::size_t bound);

}  // namespace quillmere
