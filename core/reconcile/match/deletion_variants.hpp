#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/reconcile/match/polynomial_hash.hpp"

// The deletion neighbourhood of an account: every text that deleting at most k code points
// gives. Two texts within Levenshtein distance k share at least one such text when both sides
// delete up to k (each substitution is a deletion on both sides, each insertion one on the
// other side), so joining the neighbourhoods of two lists finds every pair within k. This is
// symmetric deletion: FastSS (Bocek, Hunt and Stiller, "Fast Similarity Search in Large
// Dictionaries", University of Zurich, 2007), known from Garbe's SymSpell.
namespace quillmere {

// How many texts the neighbourhood of a text of `length` code points holds at most (fewer
// when neighbouring code points repeat). `deletions` is 0, 1 or 2.
constexpr std::size_t deletion_variant_bound(std::size_t length, unsigned deletions) {
    std::size_t count = 1;
    if (deletions >= 1) count += length;
    if (deletions >= 2 && length >= 2) count += length * (length - 1) / 2;
    return count;
}

// Hashes the deletion neighbourhood of one text at a time. Equal texts always hash equally,
// whichever code points were deleted to reach them; unequal ones collide rarely, which only
// adds a candidate for verification. Within a run of equal code points only the first ones are
// ever deleted, so a run yields each of its texts once; rarer repeats (deleting "ab" or "ba"
// from "aba") remain and cost a duplicate candidate, nothing more.
class deletion_hasher {
  public:
    // Calls emit(hash) for every text reachable from `text` by deleting at most `deletions`
    // (0, 1 or 2) code points, the text itself included.
    template <class Emit>
    void for_each(std::u32string_view text, unsigned deletions, Emit&& emit);

  private:
    // Spreads every input bit over the whole word: the join cuts partitions and buckets from
    // the top bits, and a polynomial mod 2^64 leaves its low bits poorly mixed.
    static std::uint64_t finish(std::uint64_t h) {
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ULL;
        return h ^ (h >> 32);
    }

    // suffix_[t] hashes text[t, n) the way prefixes_ hash text[0, t).
    prefix_hashes prefixes_;
    std::vector<std::uint64_t> suffix_;
};

template <class Emit>
void deletion_hasher::for_each(std::u32string_view s, unsigned deletions, Emit&& emit) {
    const std::size_t n = s.size();
    prefixes_.assign(s);
    suffix_.resize(n + 1);
    suffix_[n] = 0;
    for (std::size_t t = n; t-- > 0;) {
        suffix_[t] =
            suffix_[t + 1] + (static_cast<std::uint64_t>(s[t]) + 1) * prefixes_.power(n - 1 - t);
    }

    emit(finish(prefixes_.prefix(n)));
    if (deletions == 0) return;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && s[i] == s[i - 1]) continue;
        emit(finish(prefixes_.prefix(i) * prefixes_.power(n - 1 - i) + suffix_[i + 1]));
        if (deletions == 1) continue;
        // Deleting i and j: the hash of text[0, i) text[i + 1, j) grows one code point per j.
        std::uint64_t head = prefixes_.prefix(i);
        for (std::size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || s[j] != s[j - 1]) {
                emit(finish(head * prefixes_.power(n - 1 - j) + suffix_[j + 1]));
            }
            head = head * hash_base + (static_cast<std::uint64_t>(s[j]) + 1);
        }
    }
}

}  // namespace quillmere
