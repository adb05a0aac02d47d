#pragma once

#include <cstddef>

#include "core/reconcile/match/deletion_join.hpp"
#include "core/reconcile/match/piece_index.hpp"

namespace quillmere {

// How find_best_matches finds its answer. None of this changes the answer, only the time and
// memory it takes; tests set them to drive every path with small lists.
struct match_options {
    enum class method {
        automatic,  // the cheaper of the two below, from the list sizes
        scan,       // every query against every database account, each measured only as far
                    // as it could still win
        index,      // candidates from an index, for the queries of each length in the way
                    // `source` says
    };
    // Where the index finds the candidates of the queries of one length.
    enum class source {
        chosen,     // the cheaper of the two below, weighed from the lists themselves
        deletions,  // the deletion-neighbourhood join
        pieces,     // the piece index, cut as `shape` says wherever that fits the length
    };
    method how = method::automatic;
    source candidates = source::chosen;
    piece_shape shape;  // when pieces are forced; fewer pieces are kept where edits need it
    // A piece value is hot (neither indexed nor looked up alone) when at least this many
    // accounts of the length hold it.
    std::size_t hot_count = 64;
    std::size_t threads = 0;  // 0: one per core
    join_limits join;         // its thread count is taken from `threads`
};

}  // namespace quillmere
