#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/engine_error.hpp"
#include "core/reconcile/match/partition_starts.hpp"
#include "core/reconcile/match/uninitialized_vector.hpp"
#include "core/reconcile/parallel.hpp"

namespace quillmere {

// A multimap from 64-bit keys to items (positions in a list), built once from every item's keys
// and then only read. An entry is 32 bits of its key and the item. The entries are cut into
// partitions by the top bits of their key and, within a partition, into buckets of about two by
// the next bits, with a directory of where each bucket starts: a lookup reads one directory
// slot and a cache line or two of entries. Building writes each entry once into its partition,
// then sorts each partition into buckets while it sits in the cache: scattering millions of
// entries straight into their buckets would miss the cache at every one (the radix-partitioned
// layout of Manegold, Boncz and Kersten, VLDB J. 2000, as in the deletion join). Within a key,
// items come in the order they were built in, so items given in increasing order are found in
// increasing order. Keys that agree in the 32 bits below the partition bits are taken for the
// same: a false item now and then, which the caller's verification turns away.
class key_index {
  public:
    key_index() = default;

    // Indexes the keys that keys_of(item, emit) emits (emit(std::uint64_t key)) for every item of
    // `items`, on `threads` threads. keys_of is called twice per item, and must emit the same
    // keys both times. `most_keys` bounds their number: it sizes the directory.
    template <class KeysOf>
    key_index(std::span<const std::uint32_t> items, std::size_t most_keys, std::size_t threads,
              KeysOf keys_of);

    // Where `key` is looked up, and the entries there: for looking many keys up at once, their
    // memory fetched ahead of use.
    struct place {
        std::uint32_t begin = 0, end = 0;
        std::uint32_t tag = 0;
    };
    place locate(std::uint64_t key) const {
        if (entries_.empty()) return {};
        const std::uint32_t tag = tag_of(key);
        const std::size_t slot = (partition_of(key) << bucket_bits_) | bucket_of(tag);
        return {directory_[slot], directory_[slot + 1], tag};
    }
    const void* directory_slot(std::uint64_t key) const {
        if (entries_.empty()) return nullptr;
        return &directory_[(partition_of(key) << bucket_bits_) | bucket_of(tag_of(key))];
    }
    const void* first_entry(const place& at) const { return entries_.data() + at.begin; }
    // Calls found(item) for every item of the place's key, in build order.
    template <class Found>
    void for_each(const place& at, Found found) const {
        for (std::uint32_t e = at.begin; e < at.end; ++e) {
            if ((entries_[e] >> 32) == at.tag) found(static_cast<std::uint32_t>(entries_[e]));
        }
    }
    template <class Found>
    void for_each(std::uint64_t key, Found found) const {
        for_each(locate(key), found);
    }

    std::size_t size() const { return entries_.size(); }

  private:
    std::size_t partition_of(std::uint64_t key) const {
        return partition_bits_ == 0 ? 0 : key >> (64 - partition_bits_);
    }
    std::uint32_t tag_of(std::uint64_t key) const {
        return static_cast<std::uint32_t>((key << partition_bits_) >> 32);
    }
    std::size_t bucket_of(std::uint32_t tag) const {
        return bucket_bits_ == 0 ? 0 : tag >> (32 - bucket_bits_);
    }

    unsigned partition_bits_ = 0;
    unsigned bucket_bits_ = 0;                       // per partition
    uninitialized_vector<std::uint32_t> directory_;  // per (partition, bucket), then the end
    uninitialized_vector<std::uint64_t> entries_;    // tag << 32 | item
};

template <class KeysOf>
key_index::key_index(std::span<const std::uint32_t> items, std::size_t most_keys,
                     std::size_t threads, KeysOf keys_of) {
    // Partitions of about 16,384 entries (128 KB) and buckets of about two.
    while (partition_bits_ < 12 && (std::size_t{1} << (partition_bits_ + 14)) < most_keys) {
        ++partition_bits_;
    }
    const std::size_t per_partition = most_keys >> partition_bits_;
    while (bucket_bits_ < 20 && (std::size_t{2} << bucket_bits_) < per_partition) ++bucket_bits_;
    const std::size_t partitions = std::size_t{1} << partition_bits_;
    const std::size_t buckets = std::size_t{1} << bucket_bits_;

    // Each slice of the items emits its keys twice, once to count them per partition and once
    // to write them to its own range of every partition: the slices share no counter, and the
    // order within a partition is the order of the items.
    const std::size_t slices = std::clamp<std::size_t>(items.size() / 4096, 1, threads);
    const std::size_t slice = (items.size() + slices - 1) / slices;
    std::vector<std::vector<std::uint64_t>> cursor(slices, std::vector<std::uint64_t>(partitions));
    const auto for_each_key = [&](std::size_t s, auto&& use) {
        const std::size_t begin = std::min(items.size(), s * slice);
        const std::size_t end = std::min(items.size(), begin + slice);
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint32_t item = items[i];
            keys_of(item, [&](std::uint64_t key) { use(key, item); });
        }
    };
    run_workers(slices, [&](std::size_t s) {
        std::vector<std::uint64_t>& counts = cursor[s];
        for_each_key(s, [&](std::uint64_t key, std::uint32_t) { ++counts[partition_of(key)]; });
    });
    const std::vector<std::uint64_t> start = partition_starts(cursor, partitions);
    const std::uint64_t total = start[partitions];
    if (total > UINT32_MAX) throw engine_error(engine_fault::index_too_large);
    entries_.resize(total);
    run_workers(slices, [&](std::size_t s) {
        std::vector<std::uint64_t>& next = cursor[s];
        for_each_key(s, [&](std::uint64_t key, std::uint32_t item) {
            entries_[next[partition_of(key)]++] = (std::uint64_t{tag_of(key)} << 32) | item;
        });
    });

    // Each partition sorted into its buckets, stably, through a buffer that stays in the cache.
    directory_.resize(partitions * buckets + 1);
    directory_[partitions * buckets] = static_cast<std::uint32_t>(total);
    for_slices(partitions, threads, 1, [&](std::size_t first, std::size_t last) {
        std::vector<std::uint64_t> sorted;
        std::vector<std::uint32_t> counts(buckets);
        for (std::size_t p = first; p < last; ++p) {
            const auto begin = entries_.begin() + static_cast<std::ptrdiff_t>(start[p]);
            const auto end = entries_.begin() + static_cast<std::ptrdiff_t>(start[p + 1]);
            std::fill(counts.begin(), counts.end(), 0);
            for (auto e = begin; e != end; ++e) {
                ++counts[bucket_of(static_cast<std::uint32_t>(*e >> 32))];
            }
            std::uint32_t offset = 0;
            for (std::size_t b = 0; b < buckets; ++b) {
                directory_[p * buckets + b] = static_cast<std::uint32_t>(start[p] + offset);
                const std::uint32_t count = counts[b];
                counts[b] = offset;
                offset += count;
            }
            sorted.resize(static_cast<std::size_t>(end - begin));
            for (auto e = begin; e != end; ++e) {
                sorted[counts[bucket_of(static_cast<std::uint32_t>(*e >> 32))]++] = *e;
            }
            std::copy(sorted.begin(), sorted.end(), begin);
        }
    });
}

}  // namespace quillmere
