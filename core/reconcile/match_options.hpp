#pragma once

#include <algorithm>
#include <cstddef>

#include "core/reconcile/deletion_join.hpp"

namespace quillmere {

// How find_best_matches finds its answer. None of this changes the answer, only the time and
// memory it takes; tests set them to drive every path with small lists.
struct match_options {
    enum class method {
        automatic,  // the cheaper of the two below, from the list sizes
        scan,       // every query against every database account, each measured only as far
                    // as it could still win
        index,      // deletion-neighbourhood join, segment index for long accounts
    };
    method how = method::automatic;
    std::size_t threads = 0;  // 0: one per core
    // Accounts up to this many code points (at least 8) are joined by their deletion
    // neighbourhoods, longer ones go through the segment index.
    std::size_t longest_joined = 64;
    // A segment key of the segment index is kept for at most this many accounts: one that more
    // share is no filter. Each query reads at most this many accounts per key it looks up.
    std::size_t segment_key_limit = 64;
    join_limits join;  // its thread count is taken from `threads`

    std::size_t longest_joined_length() const { return std::max<std::size_t>(longest_joined, 8); }
};

}  // namespace quillmere
