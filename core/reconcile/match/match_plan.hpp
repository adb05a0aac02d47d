#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <vector>

#include "core/reconcile/match/account_texts.hpp"
#include "core/reconcile/match/match_options.hpp"
#include "core/reconcile/match/piece_index.hpp"

namespace quillmere {

// Items of a list (positions in it) grouped by their length in code points, each group in
// increasing order.
class length_groups {
  public:
    // Groups `items` by lengths[item], on `threads` threads.
    length_groups(const std::vector<std::uint32_t>& lengths, std::span<const std::uint32_t> items,
                  std::size_t threads = 1);

    // The items of `length`; empty when there are none.
    std::span<const std::uint32_t> of(std::uint32_t length) const;
    // The lengths that occur, in increasing order.
    const std::vector<std::uint32_t>& lengths() const { return lengths_; }

  private:
    std::vector<std::uint32_t> lengths_;
    std::vector<std::size_t> starts_;  // group i is items_[starts_[i], starts_[i + 1])
    std::vector<std::uint32_t> items_;
};

// The piece shape that finds the candidates of the queries of one length in one pass; none
// means the deletion-neighbourhood join.
using length_method = std::optional<piece_shape>;

// A piece index by the length of its accounts and its shape.
using index_name_type = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
inline index_name_type index_name(std::uint32_t length, piece_shape shape) {
    return {length, shape.pieces, shape.kept};
}
// The piece indexes that exist already, for as many edits as the pass asks.
using built_indexes = std::set<index_name_type>;

// How a pass within `edits` (1 or 2) finds the candidates of each query length of `queries`
// (grouped items of `query_texts`) against the database (`database`, grouped as `accounts`):
// forced by `options`, or whichever costs least as estimated from the sizes of the lists and
// from a sample of them; the indexes of `built` cost nothing more. The result's item i is for
// queries.lengths()[i].
std::vector<length_method> plan_pass(const account_texts& query_texts, const length_groups& queries,
                                     const account_texts& database, const length_groups& accounts,
                                     unsigned edits, const match_options& options,
                                     const built_indexes& built = {});

}  // namespace quillmere
