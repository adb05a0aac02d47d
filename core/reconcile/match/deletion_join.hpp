#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/reconcile/match/account_texts.hpp"
#include "core/reconcile/match/join_keys.hpp"
#include "core/reconcile/match/uninitialized_vector.hpp"

namespace quillmere {

// Some accounts of a list, by position in it, how many of them have each length (by length),
// and the keys each gives.
struct join_side {
    const account_texts& texts;
    std::span<const std::uint32_t> items;
    const std::vector<std::size_t>& length_counts;
    const join_keys& keys;
};

// A build account and a probe account (positions in their lists) that may lie within the
// join's distance of each other.
struct item_pair {
    std::uint32_t build;
    std::uint32_t probe;
};

// How many keys the accounts of `side` give at most; about how many in one round.
std::size_t key_bound(const join_side& side);
std::size_t key_bound(const join_side& side, const join_round& round);

// consume() receives at most this many pairs at a time, however many accounts share a variant.
inline constexpr std::size_t join_pair_batch = 4096;

struct join_limits {
    std::size_t threads = 1;
    // Most keys indexed at once (about 11 bytes each); a larger build side is joined in rounds,
    // each with a share of every account's keys.
    std::size_t build_variants = std::size_t{1} << 25;
    // Probe keys hashed and partitioned at once (8 bytes each). Every chunk reads the whole
    // index once, so larger chunks save time and cost memory.
    std::size_t chunk_variants = std::size_t{1} << 22;
};

// The keys one thread made of a chunk of the streamed side, as entries and their partitions:
// the first `size` of each.
struct kept_keys {
    uninitialized_vector<std::uint64_t> entries;
    uninitialized_vector<std::uint16_t> partitions;
    std::size_t size = 0;
};

// The join's large buffers, kept from one join to the next: fresh memory is slow to fault in.
struct join_buffers {
    uninitialized_vector<std::uint64_t> index_entries;
    uninitialized_vector<std::uint64_t> filter;
    uninitialized_vector<std::uint32_t> directory;
    uninitialized_vector<std::uint64_t> chunk_entries;
    std::vector<kept_keys> kept;  // per thread
};

// Reserves room for joins that index at most `build_variants` keys and probe at most
// `probe_variants` under `limits`, so that a later, larger join does not move what an earlier
// one filled.
void reserve_join_buffers(join_buffers& buffers, std::size_t build_variants,
                          std::size_t probe_variants, const join_limits& limits);

// Finds every pair of a build and a probe account that share a key (the keys of a
// plan_join_keys, which make every pair within its distance share one), and hands them to
// consume() in batches. Pairs may repeat and may lie farther apart (shared key hashes prove
// nothing): the caller verifies. None within the distance is ever missing.
//
// The build side's keys are radix-partitioned by hash into an index; the probe side is hashed in
// chunks partitioned the same way, and each partition of a chunk is probed against the same
// partition of the index, which then sits in the core's cache. Both steps run on `threads`
// threads; consume() is called from all of them at once.
void join_near_pairs(const join_side& build, const join_side& probe, const join_limits& limits,
                     join_buffers& buffers,
                     const std::function<void(std::span<const item_pair>)>& consume);

}  // namespace quillmere
