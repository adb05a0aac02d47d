#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillmere {

// Where one text differs from the other, in code points, both lists ascending.
struct text_differences {
    std::vector<std::size_t> characters;  // substituted, or with no counterpart in the other text
    std::vector<std::size_t>
        gaps;  // places (0 to length) where a character of the other is missing
};

struct difference_marks {
    text_differences a;
    text_differences b;
};

// The differences of one optimal edit script between `a` and `b` (a Levenshtein alignment,
// read back from the dynamic-programming table). Among equally short scripts the same one is
// chosen every time. Ukkonen's band: only the cells within `distance` of the diagonal are
// computed, so time and memory grow with length × distance, and a suspected error, at most two
// edits apart, costs a pass over the texts however long they are. Input is UTF-8; an ill-formed
// byte counts as U+FFFD, as in the distance.
difference_marks mark_differences(std::string_view a, std::string_view b);

}  // namespace quillmere
