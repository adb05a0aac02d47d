#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reconcile/account_texts.hpp"
#include "core/reconcile/polynomial_hash.hpp"

// Candidates for long accounts. Their deletion neighbourhoods grow with the square of the
// length, so they are found by the pigeonhole instead: cut an account into k segments, and two
// edits leave at least k - 2 of them unchanged in any text within distance 2, each moved by no
// more than the insertions and deletions before it (the partition filter of Wu and Manber, "Fast
// text searching allowing errors", CACM 1992, with the position window of Pass-Join, Li et al.,
// PVLDB 2011). Any cut works, as long as the index and the query cut an account of a given
// length alike.
//
// A segment that very many accounts share finds them all, and looking it up would make every
// such account a candidate of every query: accounts with a long common prefix are the usual
// case. So no segment key is indexed for more than `key_limit` accounts, and an account is
// indexed by a cut only if it keeps at least three indexed segments, of which two edits leave
// one. The cuts tried, per length, from the most selective: three segments over the whole
// account, then three over the part that most accounts do not share (the common prefix and
// suffix of a majority left out), then 6, 12, 24 and 48 segments of either. Each account takes
// the first cut that indexes it. What none indexes (accounts that differ from many others in
// one or two places only) is measured against every query of fitting length that shares one
// of the keys of its first cut: the cost of those grows with the product of the two lists.
namespace quillmere {

// One cut: accounts of `length` code points, whose [middle_start, middle_start +
// middle_length) is cut into `segments` nearly equal pieces.
struct segment_cut {
    std::uint32_t length;
    std::uint32_t middle_start;
    std::uint32_t middle_length;
    std::uint32_t segments;
    std::uint32_t ordinal;  // among the cuts of its length, part of its keys
};

// An account that no cut indexes, with the keys of its cut into three segments (the first cut
// of its length): any text within distance 2 of it still holds one of them.
struct unindexed_account {
    std::uint32_t length;
    std::uint32_t position;
    std::array<std::uint64_t, 3> keys;
};

struct segment_index {
    std::vector<segment_cut> cuts;                                 // by length
    std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;  // (key, position), sorted
    std::vector<unindexed_account> unindexed;                      // by length, then position
};

// Indexes accounts.text(p) for every p of `positions`, each at least three code points long, on
// `threads` threads. A key shared by more than `key_limit` accounts is left out.
segment_index make_segment_index(const account_texts& accounts,
                                 std::span<const std::uint32_t> positions, std::size_t key_limit,
                                 std::size_t threads);

// Calls offer(position) for the accounts whose length is within one of `text`'s that may lie
// within distance 2 of it, never missing one that does: those its segments find in the index,
// each once and at most key_limit per segment looked up (`found` is their buffer), then each
// unindexed account that shares a key with it. `hashes` holds the prefix hashes of `text`.
void for_each_segment_candidate(const segment_index& index, std::u32string_view text,
                                const prefix_hashes& hashes, std::vector<std::uint32_t>& found,
                                const std::function<void(std::uint32_t)>& offer);

}  // namespace quillmere
