#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace quillmere {
namespace bounded_detail {

// Edit sequences to try, two bits per edit, first edit in the lowest bits: 1 skips a code point
// of the longer text (delete), 2 one of the shorter (insert), 3 one of each (substitute).
// Indexed by [bound - 1][length difference]; 0 ends a list. This is the mbleven table
// (Fujimoto Seiji, github.com/fujimotos/mbleven), as rapidfuzz uses it for small bounds.
inline constexpr std::array<std::array<std::array<unsigned, 3>, 3>, 2> sequences{{
    {{{0x3, 0, 0}, {0x1, 0, 0}, {0, 0, 0}}},
    {{{0xF, 0x9, 0x6}, {0xD, 0x7, 0}, {0x5, 0, 0}}},
}};

// A code unit as the code point it is (bytes here are ASCII).
template <class C>
constexpr char32_t point(C c) {
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<C>>(c));
}

// Cost of aligning `longer` with `shorter`, matching equal code points greedily and applying
// the edits of `sequence` at mismatches; bound + 1 once the sequence runs out.
template <class Longer, class Shorter>
std::size_t sequence_cost(Longer longer, Shorter shorter, unsigned sequence, std::size_t bound) {
    std::size_t i = 0, j = 0, cost = 0;
    while (i < longer.size() && j < shorter.size()) {
        if (point(longer[i]) == point(shorter[j])) {
            ++i;
            ++j;
            continue;
        }
        if (++cost > bound || sequence == 0) return bound + 1;
        i += sequence & 1;
        j += (sequence >> 1) & 1;
        sequence >>= 2;
    }
    return cost + (longer.size() - i) + (shorter.size() - j);
}

template <class Longer, class Shorter>
std::size_t longer_first(Longer a, Shorter b, std::size_t bound) {
    const std::size_t difference = a.size() - b.size();
    if (difference > bound) return bound + 1;

    std::size_t start = 0;
    while (start < b.size() && point(a[start]) == point(b[start])) ++start;
    std::size_t a_end = a.size(), b_end = b.size();
    while (b_end > start && point(a[a_end - 1]) == point(b[b_end - 1])) {
        --a_end;
        --b_end;
    }
    a = a.substr(start, a_end - start);
    b = b.substr(start, b_end - start);
    if (b.empty()) return a.size();
    if (bound == 0) return 1;

    std::size_t best = bound + 1;
    for (unsigned sequence : sequences[bound - 1][difference]) {
        if (sequence == 0) break;
        best = std::min(best, sequence_cost(a, b, sequence, bound));
    }
    return best;
}

}  // namespace bounded_detail

// The Levenshtein distance of a and b when it is at most `bound`, else bound + 1. `bound` is at
// most 2. Each text is code points (char32_t), or bytes (char) that are all ASCII, which are
// code points too. Costs a few passes over the texts instead of the full table: after the
// common start and end are cut off, only the handful of edit sequences that fit the bound are
// tried.
template <class A, class B>
std::size_t bounded_distance(std::basic_string_view<A> a, std::basic_string_view<B> b,
                             std::size_t bound) {
    assert(bound <= 2);
    if (a.size() < b.size()) return bounded_detail::longer_first(b, a, bound);
    return bounded_detail::longer_first(a, b, bound);
}

inline std::size_t bounded_distance(std::u32string_view a, std::u32string_view b,
                                    std::size_t bound) {
    return bounded_distance<char32_t, char32_t>(a, b, bound);
}

}  // namespace quillmere
