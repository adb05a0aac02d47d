#include "core/reconcile/match/best_matches.hpp"

#include "core/reconcile/match/bounded_distance.hpp"
#include "core/reconcile/match/match_rules.hpp"

namespace quillmere {

best_matches::best_matches(std::size_t queries)
    : best_(std::make_unique<std::atomic<std::uint64_t>[]>(queries)) {
    for (std::size_t q = 0; q < queries; ++q) best_[q].store(none, std::memory_order_relaxed);
}

std::optional<std::size_t> best_matches::bound(std::size_t q, std::uint32_t position,
                                               std::size_t limit, std::size_t closest) const {
    const std::uint64_t current = best_[q].load(std::memory_order_relaxed);
    std::size_t bound = limit;
    if (current != none) {
        const std::size_t distance = current >> 32;
        if (position < static_cast<std::uint32_t>(current) || equals_ != nullptr) {
            // A later account that ties is measured only for the equally near ones.
            bound = distance;
        } else if (distance == 0) {
            return std::nullopt;
        } else {
            bound = distance - 1;
        }
    }
    if (bound < closest) return std::nullopt;
    return bound;
}

void best_matches::record(std::size_t q, std::size_t distance, std::uint32_t position) {
    const std::uint64_t offered = (std::uint64_t{distance} << 32) | position;
    std::uint64_t current = best_[q].load(std::memory_order_relaxed);
    while (offered < current &&
           !best_[q].compare_exchange_weak(current, offered, std::memory_order_relaxed)) {
    }
    if (equals_ == nullptr) return;
    // Only ties are logged: of two accounts at the same distance, the one that is not the best,
    // this one or the later best it replaced. One left behind by a nearer account keeps its
    // distance in the log and drops out when the log is resolved.
    if (offered < current) {
        if (current != none && current >> 32 == distance) {
            equals_->log(q, distance, static_cast<std::uint32_t>(current));
        }
    } else if (current >> 32 == distance && static_cast<std::uint32_t>(current) != position) {
        equals_->log(q, distance, position);
    }
}

std::size_t best_matches::position(std::size_t q) const {
    const std::uint64_t best = best_[q].load(std::memory_order_relaxed);
    return best == none ? no_match : static_cast<std::uint32_t>(best);
}

void offer_candidate(best_matches& best, std::size_t q, std::u32string_view query,
                     std::size_t limit, std::size_t closest, const account_texts& accounts,
                     std::uint32_t position, std::u32string& scratch) {
    if (!window_around(query.size()).contains(accounts.lengths[position])) return;
    const std::optional<std::size_t> bound = best.bound(q, position, limit, closest);
    if (!bound) return;
    // Most accounts are ASCII, whose bytes are their code points: they are measured where they
    // are instead of decoded first.
    const std::string_view text = accounts.text(position);
    const std::size_t distance = is_ascii(text)
                                     ? bounded_distance(query, text, *bound)
                                     : bounded_distance(query, decode_into(text, scratch), *bound);
    if (distance <= *bound) best.record(q, distance, position);
}

}  // namespace quillmere
