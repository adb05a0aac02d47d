#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/reconcile/match/account_texts.hpp"
#include "core/reconcile/match/equal_matches.hpp"

namespace quillmere {

// The best database account found so far for each query: the smallest (distance, position),
// which is what the plain procedure keeps. Many threads record candidates at once; since the
// smaller pair always wins, the order of the records never shows in the result.
class best_matches {
  public:
    explicit best_matches(std::size_t queries);

    // From now on, accounts that would only tie a query's best are measured too, and every
    // record is logged in `equals` (equal_match_log), which must outlive the search.
    void keep_equal_matches(equal_match_log& equals) { equals_ = &equals; }
    bool keeps_equal_matches() const { return equals_ != nullptr; }

    // The largest distance at which the account at `position` would still beat query q's best,
    // at most `limit`; nothing when it cannot, knowing that no account lies nearer to q than
    // `closest`. An earlier account may tie the best distance, a later one must beat it (or
    // tie it, when equal matches are kept).
    std::optional<std::size_t> bound(std::size_t q, std::uint32_t position, std::size_t limit,
                                     std::size_t closest) const;
    void record(std::size_t q, std::size_t distance, std::uint32_t position);

    bool found(std::size_t q) const { return best_[q].load(std::memory_order_relaxed) != none; }
    // The position of query q's best account, or no_match.
    std::size_t position(std::size_t q) const;
    // The distance of query q's best account; meaningless without one.
    std::size_t distance(std::size_t q) const {
        return best_[q].load(std::memory_order_relaxed) >> 32;
    }

  private:
    static constexpr std::uint64_t none = ~std::uint64_t{0};
    std::unique_ptr<std::atomic<std::uint64_t>[]> best_;  // distance << 32 | position
    equal_match_log* equals_ = nullptr;
};

// Measures database account `position` of `accounts` against query q (code points `query`,
// match limit `limit`, no account nearer than `closest`) if it lies in q's length window and
// could still beat q's best, and records it if it does. `scratch` holds the decoded account.
void offer_candidate(best_matches& best, std::size_t q, std::u32string_view query,
                     std::size_t limit, std::size_t closest, const account_texts& accounts,
                     std::uint32_t position, std::u32string& scratch);

}  // namespace quillmere
