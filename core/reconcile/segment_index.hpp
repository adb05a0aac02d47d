#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reconcile/account_texts.hpp"

// Candidates for long accounts. Their deletion neighbourhoods grow with the square of the
// length, so they are found by the pigeonhole instead: cut an account into three segments, and
// any text within distance 2 of it holds one of them unchanged, moved by no more than the
// insertions and deletions before it. With segments of twenty and more code points this is
// about as selective as an exact lookup, unless the accounts share most of their text: then
// every account of a fitting length becomes a candidate, and the cost grows with the product of
// the two lists, each candidate still measured by the bounded distance only.
namespace quillmere {

struct segment_index {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;  // (key, position), sorted
};

// Indexes accounts.text(p) for every p of `positions`; each must be at least three code points
// long.
segment_index make_segment_index(const account_texts& accounts,
                                 std::span<const std::uint32_t> positions);

// The positions, ascending and each once, of every indexed account whose length is within one
// of `text`'s and that may lie within distance 2 of it. Never misses one that does.
std::vector<std::uint32_t> segment_candidates(const segment_index& index, std::u32string_view text);

}  // namespace quillmere
