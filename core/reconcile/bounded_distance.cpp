#include "core/reconcile/bounded_distance.hpp"

#include <array>
#include <cassert>
#include <utility>

namespace quillmere {
namespace {

// Edit sequences to try, two bits per edit, first edit in the lowest bits: 1 skips a code point
// of the longer text (delete), 2 one of the shorter (insert), 3 one of each (substitute).
// Indexed by [bound - 1][length difference]; 0 ends a list. This is the mbleven table
// (Fujimoto Seiji, github.com/fujimotos/mbleven), as rapidfuzz uses it for small bounds.
constexpr std::array<std::array<std::array<unsigned, 3>, 3>, 2> sequences{{
    {{{0x3, 0, 0}, {0x1, 0, 0}, {0, 0, 0}}},
    {{{0xF, 0x9, 0x6}, {0xD, 0x7, 0}, {0x5, 0, 0}}},
}};

// Cost of aligning `longer` with `shorter`, matching equal code points greedily and applying
// the edits of `sequence` at mismatches; bound + 1 once the sequence runs out.
std::size_t sequence_cost(std::u32string_view longer, std::u32string_view shorter,
                          unsigned sequence, std::size_t bound) {
    std::size_t i = 0, j = 0, cost = 0;
    while (i < longer.size() && j < shorter.size()) {
        if (longer[i] == shorter[j]) {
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

}  // namespace

std::size_t bounded_distance(std::u32string_view a, std::u32string_view b, std::size_t bound) {
    assert(bound <= 2);
    if (a.size() < b.size()) std::swap(a, b);
    const std::size_t difference = a.size() - b.size();
    if (difference > bound) return bound + 1;

    std::size_t start = 0;
    while (start < b.size() && a[start] == b[start]) ++start;
    std::size_t a_end = a.size(), b_end = b.size();
    while (b_end > start && a[a_end - 1] == b[b_end - 1]) {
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

}  // namespace quillmere
