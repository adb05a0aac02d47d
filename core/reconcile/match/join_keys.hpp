#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/reconcile/match/polynomial_hash.hpp"

// The keys under which the join meets a query and a database account that may lie within its
// distance. Within one edit, both sides give their deletion neighbourhood: the text and every
// text that deleting one code point leaves. Two texts within one edit share one of those (a
// substitution is a deletion on both sides, an insertion one on the other side): symmetric
// deletion, FastSS (Bocek, Hunt and Stiller, "Fast Similarity Search in Large Dictionaries",
// University of Zurich, 2007).
//
// Within two, deletion neighbourhoods are no longer selective: texts of eleven digits that share
// a text of nine once each has lost two code points lie up to four edits apart, and among ten
// million phone numbers nearly every such text is shared by several of them. The keys below
// meet only texts within two edits (the three kinds of pair they make are all there is):
// - Equal lengths, two substitutions: both texts with the same two positions starred (the
//   text without them, and where they were). Positions make the key: texts that agree but for
//   two places agree on where those places are.
// - Equal lengths, a deletion and an insertion: a text that deleting one code point from each
//   leaves.
// - Lengths one apart, an insertion and a substitution, one of three ways: the longer text
//   starred at two positions and the shorter with a star inserted at the one and its own code
//   point at the other starred; or the shorter text starred at two positions and the longer with
//   one code point deleted and what is left starred where the substitution may be and at one
//   fixed place (both exact); or a text that deleting two code points from the longer and
//   one from the shorter leaves (which also meets texts three edits apart). Whichever costs
//   fewest keys beyond those the equal lengths give: the side that gives more keys for its
//   length should be the one with fewer texts of it.
//
// A join too large for memory is run in rounds, each with a share of every text's keys: the
// starred keys by their positions, so that a round makes only its own, and the texts (the
// other kinds) in rounds of their own, by their hash.
namespace quillmere {

// The keys one round of a join makes: the starred ones or the texts, and which share of them.
struct join_round {
    bool starred = false;
    std::size_t share = 0;
    std::size_t shares = 1;
};

class join_keys {
  public:
    // What the texts of one length give: a set of these bits.
    enum kind : std::uint8_t {
        whole = 1,                // the text itself
        one_deletion = 2,         // every text that deleting one code point leaves
        two_deletions = 4,        // every text that deleting two code points leaves
        starred_pairs = 8,        // every two positions starred
        starred_insertions = 16,  // a star inserted at each place, one of its code points starred
        starred_deletions = 32    // a code point deleted, and then starred_pairs' keys of the
                                  // rest that star each position with one fixed place
    };

    join_keys() = default;
    // Texts of length l give kinds[l] (0 for lengths beyond).
    explicit join_keys(std::vector<std::uint8_t> kinds) : kinds_(std::move(kinds)) {}

    std::uint8_t kinds_of(std::size_t length) const {
        return length < kinds_.size() ? kinds_[length] : 0;
    }
    // How many keys a text of `length` gives at most, over all rounds; of them, starred or not.
    std::size_t bound(std::size_t length) const {
        return starred_bound(length) + text_bound(length);
    }
    std::size_t starred_bound(std::size_t length) const;
    std::size_t text_bound(std::size_t length) const;
    // About how many keys a text of `length` gives in `round`: its share of them, which the
    // texts by their hash only come near on average.
    std::size_t share(std::size_t length, const join_round& round) const {
        const std::size_t all = round.starred ? starred_bound(length) : text_bound(length);
        return (all + round.shares - 1) / round.shares;
    }

  private:
    std::vector<std::uint8_t> kinds_;
};

// How many keys a text of `length` gives in a join within `distance` (1 or 2) where every other
// length it meets occurs as often: its deletion neighbourhood within one; within two, its
// starred pairs and its one-deletion texts. A side whose lengths meet others that are much rarer
// gives more (starred insertions or deletions, or two deletions), the other side fewer.
constexpr std::size_t typical_join_keys(std::size_t length, unsigned distance) {
    return distance <= 1 ? 1 + length : length * (length - (length > 0 ? 1 : 0)) / 2 + length;
}

// The keys of both sides of one join: queries and database accounts.
struct join_key_plan {
    join_keys queries;
    join_keys accounts;
};

// The rounds of a join whose build side gives `starred` and `texts` keys at most, when at most
// `budget` are indexed at once: as few as hold each kind.
std::vector<join_round> plan_join_rounds(std::size_t starred, std::size_t texts,
                                         std::size_t budget);

// The keys for a join within `distance` (1 or 2) of queries and accounts whose lengths occur as
// often as `query_lengths` and `account_lengths` say (by length). Within one, every text gives
// its deletion neighbourhood; within two, each side gives what the texts of the other need, as
// above, but for the one-deletion texts of equal lengths where the queries of that length
// (`met_within_one`, by length) have met their accounts on their deletion neighbourhoods
// already: that meets every pair a deletion and an insertion apart.
join_key_plan plan_join_keys(unsigned distance, const std::vector<std::size_t>& query_lengths,
                             const std::vector<std::size_t>& account_lengths,
                             const std::vector<char>& met_within_one = {});

// Makes the keys of one text at a time, for one thread.
class join_key_maker {
  public:
    explicit join_key_maker(const join_keys& keys) : keys_(keys) {}

    // Calls emit(key) for every key of `text` in `round`. Equal keys of two texts are what the
    // join looks for; unequal texts meet by chance now and then, which only adds a candidate.
    // The text is code points, or bytes that are ASCII (which need no decoding).
    template <class Text, class Emit>
    void for_each(Text text, const join_round& round, Emit&& emit);

  private:
    // The term of a code point in a polynomial hash.
    template <class C>
    static std::uint64_t term(C c) {
        return static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<C>>(c)) + 1;
    }
    // Spreads every input bit over the whole word: the join cuts partitions and buckets from the
    // top bits, and a polynomial mod 2^64 leaves its low bits poorly mixed.
    static std::uint64_t finish(std::uint64_t h) {
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ULL;
        return h ^ (h >> 32);
    }
    // A text's key from its polynomial hash (kinds that hash texts alone), and the round that the
    // key's low bits choose; the join's partitions use the high ones.
    static std::uint64_t text_key(std::uint64_t hash) { return finish(hash); }
    static std::size_t round_of_text_key(std::uint64_t key, std::size_t rounds) {
        return static_cast<std::size_t>(((key & 0xFFFF) * rounds) >> 16);
    }
    // A starred text's key, from the hash of what is left and the term of where the stars stand.
    static std::uint64_t starred_key(std::uint64_t hash, std::uint64_t place) {
        return finish(hash * 0xD6E8FEB86659FD93ULL + place);
    }
    // The pairs of positions first < second of a frame of `length` code points are numbered in
    // the order (first, second); a round takes an equal run of them.
    static std::size_t pair_number(std::size_t length, std::size_t first, std::size_t second) {
        return first * (2 * length - first - 1) / 2 + (second - first - 1);
    }
    // The terms of every pair of positions of a frame of `length`, by number, kept for the last
    // few lengths asked for (a text's own, and one more for starred insertions).
    const std::uint64_t* places(std::size_t length);
    // The hash of the text without the code point at `at`.
    std::uint64_t without(std::size_t n, std::size_t at) const {
        return prefix_[at] * powers_[n - at - 1] + suffix_[at + 1];
    }

    const join_keys& keys_;
    std::vector<std::uint64_t> prefix_, suffix_, powers_{1};
    struct place_table {
        std::size_t length = 0;
        std::vector<std::uint64_t> terms;
    };
    std::array<place_table, 4> places_;
    std::size_t oldest_place_ = 0;
};

template <class Text, class Emit>
void join_key_maker::for_each(Text s, const join_round& round_made, Emit&& emit) {
    const std::size_t n = s.size();
    constexpr std::uint8_t starred =
        join_keys::starred_pairs | join_keys::starred_insertions | join_keys::starred_deletions;
    const std::uint8_t kinds = keys_.kinds_of(n) & (round_made.starred ? starred : ~starred);
    if (kinds == 0) return;
    const std::size_t round = round_made.share, rounds = round_made.shares;
    // prefix_[t] hashes s[0, t), suffix_[t] hashes s[t, n), powers_[t] is base^t.
    prefix_.resize(n + 1);
    suffix_.resize(n + 2);
    while (powers_.size() < n + 2) powers_.push_back(powers_.back() * hash_base);
    prefix_[0] = 0;
    for (std::size_t t = 0; t < n; ++t) {
        prefix_[t + 1] = prefix_[t] * hash_base + term(s[t]);
    }
    suffix_[n] = 0;
    suffix_[n + 1] = 0;
    for (std::size_t t = n; t-- > 0;) {
        suffix_[t] = suffix_[t + 1] + term(s[t]) * powers_[n - 1 - t];
    }
    const auto emit_text = [&](std::uint64_t hash) {
        const std::uint64_t key = text_key(hash);
        if (rounds == 1 || round_of_text_key(key, rounds) == round) emit(key);
    };
    if (kinds & join_keys::whole) emit_text(prefix_[n]);
    // Within a run of equal code points only the first one is deleted: the others leave the
    // same text.
    if (kinds & join_keys::one_deletion) {
        for (std::size_t i = 0; i < n; ++i) {
            if (i == 0 || s[i] != s[i - 1]) emit_text(without(n, i));
        }
    }
    if (kinds & join_keys::two_deletions) {
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0 && s[i] == s[i - 1]) continue;
            // The hash of s[0, i) s(i, j) grows one code point per j.
            std::uint64_t head = prefix_[i];
            for (std::size_t j = i + 1; j < n; ++j) {
                if (j == i + 1 || s[j] != s[j - 1]) {
                    emit_text(head * powers_[n - 1 - j] + suffix_[j + 1]);
                }
                head = head * hash_base + term(s[j]);
            }
        }
    }
    if ((kinds & join_keys::starred_pairs) && n >= 2) {
        // This round's run of the pairs, in the order (first, second).
        const std::size_t pairs = n * (n - 1) / 2;
        const std::uint64_t* place = places(n);
        std::size_t number = (round * pairs + rounds - 1) / rounds;
        const std::size_t end = ((round + 1) * pairs + rounds - 1) / rounds;
        std::size_t first = 0;
        while (number > pair_number(n, first, n - 1)) ++first;
        std::size_t second = first + 1 + (number - pair_number(n, first, first + 1));
        while (number < end) {
            // The hash of s[0, first) s(first, second), one code point longer for each second.
            std::uint64_t head =
                prefix_[first] * powers_[second - first - 1] +
                (prefix_[second] - prefix_[first + 1] * powers_[second - first - 1]);
            for (; second < n && number < end; ++second, ++number) {
                emit(starred_key(head * powers_[n - 1 - second] + suffix_[second + 1],
                                 place[number]));
                head = head * hash_base + term(s[second]);
            }
            ++first;
            second = first + 1;
        }
    }
    if ((kinds & join_keys::starred_deletions) && n >= 3) {
        // The text one code point shorter, without code point `gone`, starred at each position
        // `at` and at the fixed place beside it, the first position (or the second, when `at`
        // is the first): a text that differs from it in one position meets it on the stars at
        // that position, whichever other place they take. The shorter text's starred pairs hold
        // every such key.
        const std::size_t m = n - 1;
        const std::size_t pairs = m * (m - 1) / 2;
        const std::uint64_t* place = places(m);
        // The position in this text of position p of the text without `gone`.
        for (std::size_t gone = 0; gone < n; ++gone) {
            if (gone > 0 && s[gone] == s[gone - 1]) continue;
            const auto here = [&](std::size_t p) { return p < gone ? p : p + 1; };
            for (std::size_t at = 0; at < m; ++at) {
                const std::size_t other = at == 0 ? 1 : 0;
                const std::size_t first = std::min(at, other), second = std::max(at, other);
                const std::size_t number = pair_number(m, first, second);
                if (rounds > 1 && number * rounds / pairs != round) continue;
                // The three positions left out of this text, in order.
                std::array<std::size_t, 3> out{gone, here(first), here(second)};
                std::sort(out.begin(), out.end());
                const std::uint64_t head =
                    prefix_[out[0]] * powers_[out[1] - out[0] - 1] +
                    (prefix_[out[1]] - prefix_[out[0] + 1] * powers_[out[1] - out[0] - 1]);
                const std::uint64_t middle =
                    head * powers_[out[2] - out[1] - 1] +
                    (prefix_[out[2]] - prefix_[out[1] + 1] * powers_[out[2] - out[1] - 1]);
                emit(starred_key(middle * powers_[n - 1 - out[2]] + suffix_[out[2] + 1],
                                 place[number]));
            }
        }
    }
    if (kinds & join_keys::starred_insertions) {
        // The text one code point longer with a star inserted at `at` and its code point t
        // starred: the text without t, and the two stars where they stand in the longer text.
        const std::size_t pairs = (n + 1) * n / 2;
        const std::uint64_t* place = places(n + 1);
        for (std::size_t t = 0; t < n; ++t) {
            const std::uint64_t rest = without(n, t);
            for (std::size_t at = 0; at <= n; ++at) {
                // Inserting right after t stars the same two places as inserting right before.
                if (at == t + 1) continue;
                const std::size_t other = t < at ? t : t + 1;
                const std::size_t number =
                    pair_number(n + 1, std::min(at, other), std::max(at, other));
                if (rounds > 1 && number * rounds / pairs != round) continue;
                emit(starred_key(rest, place[number]));
            }
        }
    }
}

}  // namespace quillmere
