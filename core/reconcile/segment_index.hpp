#pragma once

#include <cstddef>
#include <cstdint>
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
// the first cut that indexes it; what none indexes is measured against every query.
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

struct segment_index {
    std::vector<segment_cut> cuts;                                   // by length
    std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;    // (key, position), sorted
    std::vector<std::pair<std::uint32_t, std::uint32_t>> unindexed;  // (length, position), sorted
};

// Indexes accounts.text(p) for every p of `positions`, on `threads` threads. A key shared by
// more than `key_limit` accounts is left out.
segment_index make_segment_index(const account_texts& accounts,
                                 std::span<const std::uint32_t> positions, std::size_t key_limit,
                                 std::size_t threads);

// Appends to `candidates` the positions, ascending and each once, of the indexed accounts that
// the segments of `text` find: each whose length is within one of text's and that lies within
// distance 2 of it, unless it is unindexed. `hashes` holds the prefix hashes of `text`. At most
// key_limit accounts per segment looked up.
void segment_candidates(const segment_index& index, std::u32string_view text,
                        const prefix_hashes& hashes, std::vector<std::uint32_t>& candidates);

// The unindexed accounts of `length` code points, as (length, position) in database order.
std::span<const std::pair<std::uint32_t, std::uint32_t>> unindexed_accounts(
    const segment_index& index, std::size_t length);

}  // namespace quillmere
