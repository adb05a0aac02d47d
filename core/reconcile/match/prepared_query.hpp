#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace quillmere {

// One ASCII query measured against many ASCII accounts within a bound of at most two, by bit
// operations on the query's places of each code point: no branch depends on the texts, where
// the edit sequences of bounded_distance mispredict one at nearly every mismatch.
//
// First a quick test turns most accounts away. An alignment within k edits of texts whose
// lengths differ by d (the account's less the query's) inserts i and deletes i - d code points,
// 2i - d <= k, so it pairs each code point of the query with one of the account between
// -(k - d) / 2 and (k + d) / 2 places from its own: a code point of either text that has no
// equal there is edited. An account in which more than k code points, or against which more
// than k code points of the query, have no equal in that band lies farther than k. The others
// are measured exactly, 64 cells of the distance table at a time: the bit-parallel algorithm of
// Myers ("A fast bit-vector algorithm for approximate string matching based on dynamic
// programming", JACM 1999), in Hyyrö's form for the distance between whole texts ("A
// bit-vector algorithm for computing Levenshtein and Damerau edit distances", 2003).
//
// Texts of at most 16 code points are compared 16 at once along each diagonal of the table
// that the bound reaches, and measured from those comparisons by following each diagonal as
// far as it goes with each number of edits: the diagonal transition of Ukkonen ("Algorithms
// for approximate string matching", Information and Control 1985) and of Landau and Vishkin
// ("Fast parallel and serial approximate string matching", J. Algorithms 1989). Accounts that
// share most of their text with the query, as the candidates of an index do, pass the quick
// test, and a bound of two needs at most seven steps there against a step per code point.
class prepared_query {
  public:
    // Queries up to this many code points are prepared (the band of the quick test is kept in
    // the same 64 bits); the bound is at most `widest`.
    static constexpr std::size_t longest = 60;
    static constexpr std::size_t widest = 2;

    // Prepares `query` (code points); false, and nothing kept, when it is empty, longer than
    // `longest` or not all ASCII.
    template <class Text>
    bool assign(Text query) {
        for (std::size_t half = 0; half < 2; ++half) {
            for (std::uint64_t used = used_[half]; used != 0; used &= used - 1) {
                places_[half * 64 + static_cast<std::size_t>(__builtin_ctzll(used))] = 0;
            }
            used_[half] = 0;
        }
        length_ = 0;
        if (query.empty() || query.size() > longest) return false;
        for (const auto c : query) {
            if (static_cast<std::uint32_t>(c) >= places_.size()) return false;
        }
        for (std::size_t i = 0; i < query.size(); ++i) {
            const auto c = static_cast<std::uint32_t>(query[i]);
            places_[c] |= std::uint64_t{1} << (i + widest);
            used_[c / 64] |= std::uint64_t{1} << (c % 64);
        }
        length_ = query.size();
        in_query_ = length_ <= short_text ? (1u << length_) - 1 : 0;
        short_bytes_.fill(static_cast<char>(0xFF));  // equal to no ASCII code point
        for (std::size_t i = 0; i < std::min(query.size(), short_text); ++i) {
            short_bytes_[short_text + i] = static_cast<char>(query[i]);
        }
        return true;
    }

    // Accounts whose memory can be read this far from their first byte, past their end, may be
    // tested 16 code points at once when they and the query are no longer.
    static constexpr std::size_t short_text = 16;

    // The distance from the query to the ASCII `account` when it is at most `bound` (at most
    // widest), else bound + 1. With `readable_ahead`, short_text bytes can be read from the
    // account's first byte on.
    std::size_t bounded_distance(std::string_view account, std::size_t bound,
                                 bool readable_ahead = false) const {
        assert(length_ > 0 && bound <= widest);
        if (readable_ahead && is_short() && account.size() <= short_text) {
            return short_distance(account, bound);
        }
        if (account.size() > length_ + bound || length_ > account.size() + bound) {
            return bound + 1;
        }
        return may_be_within(account, bound) ? distance(account, bound) : bound + 1;
    }

    // Whether the query is at most short_text code points long.
    bool is_short() const { return length_ > 0 && length_ <= short_text; }

    // bounded_distance for a short query and an account of at most short_text code points
    // whose short_text bytes from its first on can be read.
    std::size_t short_distance(std::string_view account, std::size_t bound) const {
        assert(is_short() && account.size() <= short_text && bound <= widest);
        // From 0 to 2 * bound when the lengths are at most `bound` apart.
        const std::size_t apart = account.size() + bound - length_;
        if (apart > 2 * bound) return bound + 1;
        // The bound and the length difference fix which diagonals an alignment can use.
        switch (bound * 8 + apart) {
            case 0 * 8 + 0:
                return distance_at_once<0, 0>(account);
            case 1 * 8 + 0:
                return distance_at_once<1, -1>(account);
            case 1 * 8 + 1:
                return distance_at_once<1, 0>(account);
            case 1 * 8 + 2:
                return distance_at_once<1, 1>(account);
            case 2 * 8 + 0:
                return distance_at_once<2, -2>(account);
            case 2 * 8 + 1:
                return distance_at_once<2, -1>(account);
            case 2 * 8 + 2:
                return distance_at_once<2, 0>(account);
            case 2 * 8 + 3:
                return distance_at_once<2, 1>(account);
            default:
                return distance_at_once<2, 2>(account);
        }
    }

  private:
    std::uint64_t places_of(char c) const { return places_[static_cast<unsigned char>(c) & 0x7F]; }

    // The lengths differ by at most `bound`.
    bool may_be_within(std::string_view account, std::size_t bound) const {
        const std::size_t ahead = (bound + account.size() - length_) / 2;   // (k + d) / 2
        const std::size_t behind = (bound + length_ - account.size()) / 2;  // (k - d) / 2
        // The query's places that the account's place j may be paired with, moved up by widest.
        std::uint64_t band = ((std::uint64_t{1} << (ahead + behind + 1)) - 1) << (widest - ahead);
        std::uint64_t matched = 0;
        std::size_t lone = 0;  // code points of the account without an equal in the band
        for (const char c : account) {
            const std::uint64_t equal = places_of(c) & band;
            matched |= equal;
            lone += equal == 0;
            band <<= 1;
        }
        // The query's code points without an equal in the band: at most `bound` of them.
        std::uint64_t unmatched = (((std::uint64_t{1} << length_) - 1) << widest) & ~matched;
        for (std::size_t i = 0; i < bound; ++i) unmatched &= unmatched - 1;
        return lone <= bound && unmatched == 0;
    }

    // An alignment within `bound` of an account `difference` code points longer than the query
    // keeps to the diagonals (the account's place less the query's) from -behind to ahead:
    // leaving them and coming back to the last one costs more. They are the quick test's band
    // too.
    template <int bound, int difference>
    struct band {
        static constexpr int behind = (bound - difference) / 2;
        static constexpr int ahead = (bound + difference) / 2;
    };

    // bounded_distance for an account and a query of at most short_text code points, the
    // account `difference` code points longer.
    template <int bound, int difference>
    std::size_t distance_at_once(std::string_view account) const {
#if defined(__SSE2__) || defined(_M_X64)
        constexpr int behind = band<bound, difference>::behind,
                      ahead = band<bound, difference>::ahead;
        const int n = static_cast<int>(length_);
        const int m = n + difference;
        // equal[d + behind], lane j: whether the account's code point j equals the query's
        // j - d, both within their texts (the query's surroundings equal no ASCII code point).
        const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(account.data()));
        const unsigned in_account = (1u << m) - 1;
        std::array<unsigned, behind + ahead + 1> equal;
        unsigned matched = 0, matched_query = 0;
        for (int d = -behind; d <= ahead; ++d) {
            const __m128i query = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(short_bytes_.data() + short_text - d));
            const unsigned e =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, query))) & in_account;
            equal[static_cast<std::size_t>(d + behind)] = e;
            matched |= e;
            matched_query |= d >= 0 ? e >> d : e << -d;
        }
        unsigned lone = in_account & ~matched;
        unsigned unmatched = in_query_ & ~matched_query;
        for (int i = 0; i < bound; ++i) {
            lone &= lone - 1;
            unmatched &= unmatched - 1;
        }
        if (lone != 0 || unmatched != 0) return bound + 1;

        return walk_diagonals<bound, difference>(equal, n);
#else
        return may_be_within(account, bound) ? distance(account, bound) : bound + 1;
#endif
    }

    // The distance of distance_at_once from its diagonals' equal lanes (`equal`), for a query
    // of n code points. Only the accounts that pass the quick test come this far, and out of
    // line: the quick test alone then needs no more registers than a call leaves free.
    template <int bound, int difference, std::size_t diagonals>
    [[gnu::noinline]] static std::size_t walk_diagonals(
        const std::array<unsigned, diagonals>& equal, int n) {
        constexpr int behind = band<bound, difference>::behind,
                      ahead = band<bound, difference>::ahead;
        const int m = n + difference;
        // reach[d + behind + 1]: the furthest place of the account reached on diagonal d with
        // the edits so far; a place each side that is never reached, so that every diagonal
        // has two neighbours.
        constexpr int unreached = -64;
        const auto slide = [&](int d, int j) {
            return j + std::countr_one(equal[static_cast<std::size_t>(d + behind)] >> j);
        };
        constexpr auto target = static_cast<std::size_t>(difference + behind + 1);
        std::array<int, behind + ahead + 3> reach;
        reach.fill(unreached);
        reach[behind + 1] = slide(0, 0);
        if (reach[target] >= m) return 0;
        for (int e = 1; e <= bound; ++e) {
            std::array<int, behind + ahead + 3> next;
            next.fill(unreached);
            for (int d = std::max(-e, -behind); d <= std::min(e, ahead); ++d) {
                const auto at = static_cast<std::size_t>(d + behind + 1);
                // A substitution, or a code point of the account skipped (from the diagonal
                // below), moves one place on; a code point of the query skipped (from the
                // diagonal above) stays at the account's place.
                int j = std::max({reach[at] + 1, reach[at - 1] + 1, reach[at + 1]});
                j = std::min({j, m, n + d});
                if (j >= std::max(0, d)) next[at] = slide(d, j);
            }
            reach = next;
            if (reach[target] >= m) return static_cast<std::size_t>(e);
        }
        return bound + 1;
    }

    // The distance table's last row, column by column: the vertical differences of each
    // column (+1 and -1) as bits, the distance at the last row counted along.
    std::size_t distance(std::string_view account, std::size_t bound) const {
        const std::uint64_t last = std::uint64_t{1} << (length_ - 1);
        std::uint64_t up = ~std::uint64_t{0}, down = 0;
        std::size_t distance = length_;
        for (const char c : account) {
            const std::uint64_t equal = places_of(c) >> widest;
            const std::uint64_t diagonal = (((equal & up) + up) ^ up) | equal | down;
            std::uint64_t right_up = down | ~(diagonal | up);
            std::uint64_t right_down = diagonal & up;
            distance += (right_up & last) != 0;
            distance -= (right_down & last) != 0;
            right_up = (right_up << 1) | 1;
            right_down <<= 1;
            up = right_down | ~(diagonal | right_up);
            down = right_up & diagonal;
        }
        return distance <= bound ? distance : bound + 1;
    }

    std::array<std::uint64_t, 128> places_{};
    std::array<std::uint64_t, 2> used_{};  // which entries of places_ are set
    std::size_t length_ = 0;
    unsigned in_query_ = 0;  // a bit for each code point of a short query
    // A short query's code points as bytes, from short_text on; all around, bytes that equal no
    // ASCII code point, as far as the widest band reads.
    std::array<char, 2 * short_text + widest + short_text> short_bytes_{};
};

}  // namespace quillmere
