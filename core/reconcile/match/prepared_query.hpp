#pragma once

#include <algorithm>
#include <array>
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
        if (account.size() > length_ + bound || length_ > account.size() + bound) {
            return bound + 1;
        }
        const bool at_once =
            readable_ahead && length_ <= short_text && account.size() <= short_text;
        const bool may =
            at_once ? may_be_within_at_once(account, bound) : may_be_within(account, bound);
        return may ? distance(account, bound) : bound + 1;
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

    // may_be_within for an account and a query of at most short_text code points, the account
    // compared with the query moved by each place of the band at once.
    bool may_be_within_at_once(std::string_view account, std::size_t bound) const {
#if defined(__SSE2__) || defined(_M_X64)
        const auto ahead = static_cast<long>((bound + account.size() - length_) / 2);
        const auto behind = static_cast<long>((bound + length_ - account.size()) / 2);
        const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(account.data()));
        const unsigned in_account = (1u << account.size()) - 1;
        unsigned matched = 0, matched_query = 0;
        for (long shift = -behind; shift <= ahead; ++shift) {
            // Lane j: the account's code point j against the query's j - shift.
            const __m128i query = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(short_bytes_.data() + short_text - shift));
            const unsigned equal =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, query))) & in_account;
            matched |= equal;
            matched_query |= shift >= 0 ? equal >> shift : equal << -shift;
        }
        // At most `bound` code points of either text without an equal in the band.
        unsigned lone = in_account & ~matched;
        unsigned unmatched = ((1u << length_) - 1) & ~matched_query;
        for (std::size_t i = 0; i < bound; ++i) {
            lone &= lone - 1;
            unmatched &= unmatched - 1;
        }
        return lone == 0 && unmatched == 0;
#else
        return may_be_within(account, bound);
#endif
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
    // A short query's code points as bytes, from short_text on; all around, bytes that equal no
    // ASCII code point, as far as the widest band reads.
    std::array<char, 2 * short_text + widest + short_text> short_bytes_{};
};

}  // namespace quillmere
