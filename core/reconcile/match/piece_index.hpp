#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/reconcile/match/account_texts.hpp"
#include "core/reconcile/match/key_index.hpp"
#include "core/reconcile/match/polynomial_hash.hpp"

// Candidates by the pigeonhole principle. Cut the accounts of one length into m pieces: k edits
// break at most k of them, so any text within distance k of an account holds at least m - k of
// its pieces unchanged, each moved by the insertions less the deletions before it (the
// partition filter of Wu and Manber, "Fast text searching allowing errors", CACM 1992, with the
// position windows of Pass-Join, Li, Deng, Wang and Feng, PVLDB 2011). An account is indexed
// under every choice of r of its pieces (1 <= r <= m - k), and a query looks up every choice of
// r of its own pieces at every shift that k edits allow: keys of several pieces are as selective
// as long pieces, without needing as many pieces unchanged.
//
// Accounts often share most of their text: a bank's prefix, or one text changed in a place or
// two. A piece value that many accounts share finds them all, so the values that many accounts
// hold at a piece are that piece's hot values, and a key made of hot values only is neither
// indexed nor looked up. An account found by no key then has every piece that holds no hot
// value (its marked pieces) broken by the edits, so it has at most k of them; every other piece
// outside the broken ones holds the same hot value in the query, and the query holds no hot
// value in at most k pieces (its deviating pieces), all of them broken. So an account with at
// most k marked pieces is also indexed under each set X of k pieces that holds its marked ones,
// with the hot value of the first piece outside X, and a query that deviates in at most k
// pieces looks up each X that holds its deviating ones, with each hot value it holds there. The
// cut leaves out the prefix and suffix that nearly all accounts of the length share: edits
// there move the pieces but break none.
namespace quillmere {

// How a piece index cuts: m pieces, and keys of r of them (r + k <= m for k edits).
struct piece_shape {
    std::uint32_t pieces = 3;
    std::uint32_t kept = 1;
};
inline constexpr std::uint32_t most_pieces = 32;
inline constexpr std::uint32_t most_kept = 4;

// The pieces index of the accounts of one length.
class piece_index {
  public:
    // Indexes accounts.text(p) for every p of `group` (in increasing order, all `length` code
    // points long) for queries within `edits` (1 or 2) of them, on `threads` threads. A piece
    // value is hot when at least `hot_count` accounts hold it, counted as if the group were
    // `represented` accounts (a sample of a larger one; 0: its own size). The shape must fit
    // (see fits).
    piece_index(const account_texts& accounts, std::span<const std::uint32_t> group,
                std::uint32_t length, piece_shape shape, unsigned edits, std::size_t hot_count,
                std::size_t threads, std::size_t represented = 0);

    // Appends to `found` every account of the group that may lie within `edits` (at most the
    // index's) of `query` (whose prefix hashes are `hashes`), some of them more than once, and
    // never misses one that does.
    void find_candidates(std::u32string_view query, const prefix_hashes& hashes, unsigned edits,
                         std::vector<std::uint32_t>& found) const;

    // How many keys a query of `length` looks up within `edits`, leaving out those for
    // deviating pieces.
    std::size_t lookups(std::size_t length, unsigned edits) const;
    unsigned edits() const { return edits_; }
    // How many keys the index holds.
    std::size_t size() const { return keys_.size(); }

    // Whether `shape` can cut accounts of `length` for `edits`: at least one kept piece, and at
    // most pieces - edits (each edit breaks at most one piece, so a key of pieces - edits of
    // them is always left whole, which is what makes the index miss nothing), at most most_kept
    // and few enough keys; at least two code points per piece (a piece of one code point is held
    // by a good share of all accounts).
    static bool fits(piece_shape shape, unsigned edits, std::size_t length);

  private:
    struct piece {
        std::uint32_t start;
        std::uint32_t length;
    };
    // One key a query looks up: which pieces, and how far each is moved.
    struct lookup {
        std::uint32_t subset;
        std::array<std::int8_t, most_kept> shifts;
    };

    // A value that many accounts hold at one piece.
    struct hot_value {
        std::uint64_t hash;
        std::u32string text;
    };
    static constexpr std::uint8_t not_hot = 0xFF;

    std::uint64_t piece_hash(const prefix_hashes& hashes, std::size_t piece, long shift) const;
    // Which hot value of `piece` the text `value` (its hash `hash`) is, or not_hot.
    template <class Text>
    std::uint8_t hot_value_of(std::size_t piece, std::uint64_t hash, Text value) const;
    // The keys an account is indexed under and the keys a query looks up come from the same two
    // functions, fed by each side with what its pieces hold: a key that one side made another
    // way would find nothing.
    //
    // Emits the key of the chosen pieces of `subset` unless every one of them holds a hot value
    // (such keys are neither indexed nor looked up). piece(i, j) gives the hash of the subset's
    // i-th piece, piece j, and whether it holds a hot value. The hashes are each weighted by
    // their place in the key, then mixed once (the polynomial hashes of the pieces differ all
    // over already; the mix spreads them to the top bits, which the index cuts partitions and
    // buckets from).
    template <class Piece, class Emit>
    void emit_subset_key(std::size_t subset, Piece piece, Emit& emit) const {
        constexpr std::uint64_t weights[most_kept] = {0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL,
                                                      0x165667B19E3779F9ULL, 0xD6E8FEB86659FD93ULL};
        std::uint64_t key = (std::uint64_t{length_} << 40) + subset;
        bool all_hot = true;
        for (std::size_t i = 0; i < shape_.kept; ++i) {
            const auto [hash, hot] = piece(i, std::size_t{subsets_[subset][i]});
            key += hash * weights[i];
            all_hot = all_hot && hot;
        }
        if (all_hot) return;
        key ^= key >> 30;
        key *= 0xBF58476D1CE4E5B9ULL;
        key ^= key >> 27;
        key *= 0x94D049BB133111EBULL;
        emit(key ^ (key >> 31));
    }
    // Emits the keys of a text whose pieces in `unheld` hold no hot value and whose piece j
    // holds the hot values of bit set held[j] otherwise (one for an account; a query, moved by
    // its edits, may hold several): for every set of edits_ pieces that holds the unheld ones,
    // a key for each hot value that the first piece outside the set holds. None when more than
    // `most_broken` pieces are unheld.
    template <class Emit>
    void emit_broken_keys(std::uint32_t unheld, const std::array<std::uint32_t, most_pieces>& held,
                          unsigned most_broken, Emit& emit) const {
        if (static_cast<unsigned>(std::popcount(unheld)) > most_broken) return;
        for_each_broken_set(unheld, [&](std::uint32_t broken) {
            const auto first = static_cast<std::size_t>(std::countr_one(broken));
            for (std::uint32_t values = held[first]; values != 0; values &= values - 1) {
                emit(broken_key(broken, static_cast<std::uint8_t>(std::countr_zero(values))));
            }
        });
    }
    // The key of the accounts whose marked pieces lie in `broken`, and that hold hot value
    // `hot` at the first piece outside it.
    std::uint64_t broken_key(std::uint32_t broken, std::uint8_t hot) const;
    // Calls use(set) for every set of `edits_` pieces that holds `pieces` (none when they are
    // more).
    template <class Use>
    void for_each_broken_set(std::uint32_t pieces, Use use) const;

    // The steps of building the index, in order.
    // The texts of the accounts the cut and the hot values are read off, decoded.
    std::vector<std::u32string> sampled_texts(const account_texts& accounts,
                                              std::span<const std::uint32_t> group) const;
    // Where the pieces lie (reorders `texts`).
    void cut_pieces(std::vector<std::u32string>& texts);
    void find_hot_values(const std::vector<std::u32string>& texts, std::size_t hot_count,
                         std::size_t represented);
    // Every choice of shape_.kept of the pieces.
    void choose_subsets();
    void plan_lookups();
    // Indexes every account of `group` under its keys.
    void index_accounts(const account_texts& accounts, std::span<const std::uint32_t> group,
                        std::size_t threads);

    std::uint32_t length_;
    piece_shape shape_;
    unsigned edits_;
    std::vector<piece> pieces_;
    std::vector<std::vector<hot_value>> hot_;                   // per piece, the most common first
    std::vector<std::array<std::uint8_t, most_kept>> subsets_;  // the r-subsets of the pieces
    // By edits - 1 and query length - length_ + 1.
    std::array<std::array<std::vector<lookup>, 3>, 2> lookups_;
    key_index keys_;
};

}  // namespace quillmere
