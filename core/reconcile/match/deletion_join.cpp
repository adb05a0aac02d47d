#include "core/reconcile/match/deletion_join.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/reconcile/match/cache_warming.hpp"
#include "core/reconcile/match/partition_starts.hpp"
#include "core/support/engine_error.hpp"
#include "core/support/parallel.hpp"

namespace quillmere {
namespace {

// Memory here is slow to reach at random (hundreds of nanoseconds past the 1 MB second-level
// cache), so both sides are cut into the same partitions by the top bits of the variant hash
// and joined one partition at a time: a partition of the index and the probes into it fit the
// cache together. This is the radix-partitioned hash join of Manegold, Boncz and Kersten
// ("Optimizing database architecture for the new bottleneck: memory access", VLDB J. 2000).
constexpr std::size_t partition_bytes = std::size_t{512} << 10;
constexpr std::size_t index_bytes_per_variant = 11;

unsigned ceil_log2(std::size_t x) {
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < x) ++bits;
    return bits;
}

// Where a variant goes: its partition is the top bits of its hash, and its entry holds the 32
// hash bits below those (the key) and the account's position.
struct variant_layout {
    unsigned partition_bits = 0;

    std::size_t partitions() const { return std::size_t{1} << partition_bits; }
    std::size_t partition(std::uint64_t hash) const {
        return partition_bits == 0 ? 0 : hash >> (64 - partition_bits);
    }
    std::uint64_t entry(std::uint64_t hash, std::uint32_t item) const {
        return ((hash << partition_bits) & 0xFFFFFFFF00000000ULL) | item;
    }
};

// Consecutive runs of the side's items of about `budget` keys each in `round` (at least one
// item).
std::vector<std::size_t> cut_runs(const join_side& side, const join_round& round,
                                  std::size_t budget) {
    std::vector<std::size_t> bounds{0};
    std::size_t run = 0;
    for (std::size_t i = 0; i < side.items.size(); ++i) {
        const std::size_t keys = side.keys.share(side.texts.lengths[side.items[i]], round);
        if (run > 0 && run + keys > budget) {
            bounds.push_back(i);
            run = 0;
        }
        run += keys;
    }
    bounds.push_back(side.items.size());
    return bounds;
}

// Slices of `items` for `threads` threads, each a consecutive run, and what is counted per
// slice and partition: where a slice writes its next entry of each partition.
struct sliced_items {
    std::size_t slices;
    std::size_t slice;
    std::vector<std::vector<std::uint64_t>> cursor;

    sliced_items(std::size_t items, std::size_t threads, std::size_t partitions)
        : slices(std::clamp<std::size_t>(items / 1024, 1, threads)),
          slice((items + slices - 1) / slices),
          cursor(slices, std::vector<std::uint64_t>(partitions)) {}
};

// Calls use(keys, count, item) with the keys in `round` of each item of slice s in turn: the
// keys of one item are made into a buffer first, so that the loop that places them keeps its
// counters and cursors in registers. ASCII accounts (every one in slots) are read as they are.
template <class Use>
void for_each_key(const join_side& side, std::span<const std::uint32_t> items,
                  const join_round& round, const sliced_items& slicing, std::size_t s, Use&& use) {
    join_key_maker keys(side.keys);
    std::u32string points;
    std::vector<std::uint64_t> made;
    const std::size_t begin = std::min(items.size(), s * slicing.slice);
    const std::size_t end = std::min(items.size(), begin + slicing.slice);
    for (std::size_t i = begin; i < end; ++i) {
        const std::uint32_t item = items[i];
        const std::string_view text = side.texts.text(item);
        const std::size_t most = side.keys.bound(side.texts.lengths[item]);
        if (made.size() < most) made.resize(most);
        std::size_t count = 0;
        const auto keep = [&](std::uint64_t hash) { made[count++] = hash; };
        if (side.texts.stride != 0 || is_ascii(text)) {
            keys.for_each(text, round, keep);
        } else {
            keys.for_each(decode_into(text, points), round, keep);
        }
        use(made.data(), count, item);
    }
}

// Where each partition starts (one more at the end), from the counts of the slices, which
// become where each slice writes.
std::vector<std::uint64_t> partition_layout(sliced_items& slicing, std::size_t partitions,
                                            uninitialized_vector<std::uint64_t>& entries) {
    std::vector<std::uint64_t> start = partition_starts(slicing.cursor, partitions);
    const std::uint64_t total = start[partitions];
    // A round holds its share of the keys by their hash: far more than the budget would take
    // keys that all hash alike, which only a file made for it has.
    if (total > UINT32_MAX) throw engine_error(engine_fault::index_too_large);
    if (entries.size() < total) {
        entries.clear();  // nothing in it is needed any more: grow without copying
        entries.resize(total);
    }
    return start;
}

// Writes the keys of `items` in `round` into `entries`, grouped by partition, and returns where
// each partition starts (one more at the end). Each of `threads` slices of the items makes its
// keys twice, once to count them per partition and once to write them to its own range of every
// partition: the slices share no counter, and the layout does not depend on timing. For the
// side that is indexed, whose keys in a round are as many as memory allows, making them again
// costs less than keeping them.
std::vector<std::uint64_t> partition_twice(const join_side& side,
                                           std::span<const std::uint32_t> items,
                                           const join_round& round, const variant_layout& layout,
                                           std::size_t threads,
                                           uninitialized_vector<std::uint64_t>& entries) {
    sliced_items slicing(items.size(), threads, layout.partitions());
    run_workers(slicing.slices, [&](std::size_t s) {
        std::uint64_t* counts = slicing.cursor[s].data();
        for_each_key(side, items, round, slicing, s,
                     [&](const std::uint64_t* keys, std::size_t count, std::uint32_t) {
                         for (std::size_t k = 0; k < count; ++k)
                             ++counts[layout.partition(keys[k])];
                     });
    });
    std::vector<std::uint64_t> start = partition_layout(slicing, layout.partitions(), entries);
    run_workers(slicing.slices, [&](std::size_t s) {
        std::uint64_t* next = slicing.cursor[s].data();
        std::uint64_t* out = entries.data();
        for_each_key(side, items, round, slicing, s,
                     [&](const std::uint64_t* keys, std::size_t count, std::uint32_t item) {
                         for (std::size_t k = 0; k < count; ++k) {
                             out[next[layout.partition(keys[k])]++] = layout.entry(keys[k], item);
                         }
                     });
    });
    return start;
}

// The same for a chunk of the streamed side: each slice keeps its entries and their partitions
// as it makes them, in `kept`, and copies them into place once they are counted. A chunk is a
// few million keys; making each of them once is the larger part of the join.
std::vector<std::uint64_t> partition_once(const join_side& side,
                                          std::span<const std::uint32_t> items,
                                          const join_round& round, const variant_layout& layout,
                                          std::size_t threads, join_buffers& buffers) {
    sliced_items slicing(items.size(), threads, layout.partitions());
    if (buffers.kept.size() < slicing.slices) buffers.kept.resize(slicing.slices);
    run_workers(slicing.slices, [&](std::size_t s) {
        std::uint64_t* counts = slicing.cursor[s].data();
        kept_keys& kept = buffers.kept[s];
        std::size_t size = 0;
        for_each_key(side, items, round, slicing, s,
                     [&](const std::uint64_t* keys, std::size_t count, std::uint32_t item) {
                         if (kept.entries.size() < size + count) {
                             kept.entries.resize(2 * (size + count));
                             kept.partitions.resize(2 * (size + count));
                         }
                         std::uint64_t* entries = kept.entries.data() + size;
                         std::uint16_t* partitions = kept.partitions.data() + size;
                         for (std::size_t k = 0; k < count; ++k) {
                             const auto partition =
                                 static_cast<std::uint16_t>(layout.partition(keys[k]));
                             ++counts[partition];
                             entries[k] = layout.entry(keys[k], item);
                             partitions[k] = partition;
                         }
                         size += count;
                     });
        kept.size = size;
    });
    std::vector<std::uint64_t> start =
        partition_layout(slicing, layout.partitions(), buffers.chunk_entries);
    run_workers(slicing.slices, [&](std::size_t s) {
        std::uint64_t* next = slicing.cursor[s].data();
        const kept_keys& kept = buffers.kept[s];
        std::uint64_t* out = buffers.chunk_entries.data();
        for (std::size_t k = 0; k < kept.size; ++k) {
            out[next[kept.partitions[k]]++] = kept.entries[k];
        }
    });
    return start;
}

// The build side's variants, partitioned; within a partition, sorted into buckets by the top
// bits of the key, with a directory of where each bucket starts, and a bit filter on more key
// bits that turns most probes away before they read the directory.
struct variant_index {
    variant_layout layout;
    unsigned bucket_bits = 0;
    unsigned filter_bits = 0;  // per partition
    std::vector<std::uint64_t> start;
    const std::uint64_t* entries = nullptr;
    const std::uint32_t* directory = nullptr;  // per (partition, bucket), then the end
    const std::uint64_t* filter = nullptr;

    std::size_t bucket(std::uint64_t entry) const {
        return bucket_bits == 0 ? 0 : entry >> (64 - bucket_bits);
    }
    std::size_t filter_bit(std::uint64_t entry) const { return entry >> (64 - filter_bits); }
    std::size_t filter_words() const { return (std::size_t{1} << filter_bits) / 64; }
};

// The shape of an index of at most `bound` variants probed by chunks of `chunk_variants`: a
// partition of it and the chunk's probes into it share the cache; about four entries per
// bucket, and sixteen filter bits per entry, which turn away all but a few per cent of the probes
// that find nothing.
variant_index plan_index(std::size_t bound, std::size_t chunk_variants) {
    variant_index index;
    const std::size_t bytes =
        bound * index_bytes_per_variant + chunk_variants * sizeof(std::uint64_t);
    index.layout.partition_bits = std::min(16u, ceil_log2(bytes / partition_bytes));
    const unsigned per_partition =
        ceil_log2(std::max<std::size_t>(bound >> index.layout.partition_bits, 1));
    index.bucket_bits = std::min(24u, per_partition - std::min(2u, per_partition));
    index.filter_bits = std::clamp(per_partition + 4, 6u, 26u);
    return index;
}

std::size_t directory_size(const variant_index& index) {
    return (index.layout.partitions() << index.bucket_bits) + 1;
}

std::size_t filter_size(const variant_index& index) {
    return index.layout.partitions() * index.filter_words();
}

variant_index build_index(const join_side& side, const join_round& round,
                          std::size_t chunk_variants, std::size_t threads, join_buffers& buffers) {
    variant_index index = plan_index(key_bound(side, round), chunk_variants);
    index.start =
        partition_twice(side, side.items, round, index.layout, threads, buffers.index_entries);

    const std::size_t partitions = index.layout.partitions();
    const std::size_t buckets = std::size_t{1} << index.bucket_bits;
    const std::size_t words = index.filter_words();
    buffers.directory.resize(directory_size(index));
    buffers.filter.resize(filter_size(index));
    std::fill_n(buffers.filter.begin(), filter_size(index), 0);
    buffers.directory.back() = static_cast<std::uint32_t>(index.start[partitions]);
    for_slices(partitions, threads, 1, [&](std::size_t first, std::size_t last) {
        std::vector<std::uint64_t> sorted;
        std::vector<std::uint32_t> counts(buckets);
        for (std::size_t p = first; p < last; ++p) {
            const auto begin =
                buffers.index_entries.begin() + static_cast<std::ptrdiff_t>(index.start[p]);
            const auto end =
                buffers.index_entries.begin() + static_cast<std::ptrdiff_t>(index.start[p + 1]);
            std::uint64_t* filter = buffers.filter.data() + p * words;
            std::fill(counts.begin(), counts.end(), 0);
            for (auto e = begin; e != end; ++e) {
                ++counts[index.bucket(*e)];
                const std::size_t bit = index.filter_bit(*e);
                filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
            }
            std::uint32_t offset = 0;
            for (std::size_t b = 0; b < buckets; ++b) {
                buffers.directory[p * buckets + b] =
                    static_cast<std::uint32_t>(index.start[p] + offset);
                const std::uint32_t count = counts[b];
                counts[b] = offset;
                offset += count;
            }
            sorted.resize(static_cast<std::size_t>(end - begin));
            for (auto e = begin; e != end; ++e) sorted[counts[index.bucket(*e)]++] = *e;
            std::copy(sorted.begin(), sorted.end(), begin);
        }
    });
    index.entries = buffers.index_entries.data();
    index.directory = buffers.directory.data();
    index.filter = buffers.filter.data();
    return index;
}

// Probes the chunk's entries of partitions [first, last) into the index.
void probe_partitions(const variant_index& index, const uninitialized_vector<std::uint64_t>& chunk,
                      const std::vector<std::uint64_t>& chunk_start, std::size_t first,
                      std::size_t last, std::vector<item_pair>& pairs,
                      const std::function<void(std::span<const item_pair>)>& consume) {
    // Probes that pass the filter, a few dozen at a time: their buckets are read all at once
    // first, so that those reads overlap instead of waiting one by one.
    struct passed {
        std::uint64_t probe;
        std::uint32_t begin, end;
    };
    constexpr std::size_t ahead = 32;
    std::array<passed, ahead> batch;
    const std::size_t buckets = std::size_t{1} << index.bucket_bits;
    const std::size_t words = index.filter_words();
    const std::uint64_t* entries = index.entries;
    for (std::size_t p = first; p < last; ++p) {
        if (chunk_start[p] == chunk_start[p + 1]) continue;
        const std::uint32_t* directory = index.directory + p * buckets;
        const std::uint64_t* filter = index.filter + p * words;
        // Reading the partition's filter and directory in order first brings them into the cache
        // at full memory speed; the probes then test the filter at random, and the few it lets
        // through read the directory and the entries.
        std::uint64_t sink = 0;
        for (std::size_t w = 0; w < words; w += 8) sink += filter[w];
        for (std::size_t b = 0; b < buckets; b += 16) sink += directory[b];
        std::size_t waiting = 0;
        const auto pair_up = [&] {
            for (std::size_t i = 0; i < waiting; ++i) sink += entries[batch[i].begin];
            keep_reads(sink);
            for (std::size_t i = 0; i < waiting; ++i) {
                const std::uint64_t key = batch[i].probe >> 32;
                for (std::uint32_t e = batch[i].begin; e < batch[i].end; ++e) {
                    if ((entries[e] >> 32) != key) continue;
                    pairs.push_back({static_cast<std::uint32_t>(entries[e]),
                                     static_cast<std::uint32_t>(batch[i].probe)});
                    // A variant that many accounts share pairs each of them with every probe
                    // that has it: the pairs go on in batches, never all at once.
                    if (pairs.size() == join_pair_batch) {
                        consume(pairs);
                        pairs.clear();
                    }
                }
            }
            waiting = 0;
        };
        for (std::size_t v = chunk_start[p]; v < chunk_start[p + 1]; ++v) {
            const std::uint64_t probe = chunk[v];
            const std::size_t bit = index.filter_bit(probe);
            if ((filter[bit / 64] >> (bit % 64) & 1) == 0) continue;
            const std::size_t b = index.bucket(probe);
            if (directory[b] == directory[b + 1]) continue;
            batch[waiting++] = {probe, directory[b], directory[b + 1]};
            if (waiting == ahead) pair_up();
        }
        pair_up();
    }
}

}  // namespace

std::size_t key_bound(const join_side& side) {
    std::size_t total = 0;
    for (std::size_t l = 0; l < side.length_counts.size(); ++l) {
        total += side.length_counts[l] * side.keys.bound(l);
    }
    return total;
}

std::size_t key_bound(const join_side& side, const join_round& round) {
    std::size_t total = 0;
    for (std::size_t l = 0; l < side.length_counts.size(); ++l) {
        total += side.length_counts[l] * side.keys.share(l, round);
    }
    return total;
}

void reserve_join_buffers(join_buffers& buffers, std::size_t build_variants,
                          std::size_t probe_variants, const join_limits& limits) {
    const std::size_t bound = std::min(build_variants, limits.build_variants);
    const variant_index index = plan_index(bound, limits.chunk_variants);
    buffers.index_entries.reserve(bound);
    buffers.directory.reserve(directory_size(index));
    buffers.filter.reserve(filter_size(index));
    buffers.chunk_entries.reserve(std::min(probe_variants, limits.chunk_variants));
}

void join_near_pairs(const join_side& build, const join_side& probe, const join_limits& limits,
                     join_buffers& buffers,
                     const std::function<void(std::span<const item_pair>)>& consume) {
    if (build.items.empty() || probe.items.empty()) return;
    const std::size_t threads = std::max<std::size_t>(limits.threads, 1);
    // The directory counts entries in 32 bits. A build side of more keys than fit at once is
    // joined in rounds: the probe side makes only the keys of each round, and each key is
    // partitioned and probed in one round.
    std::size_t starred = 0, texts = 0;
    for (std::size_t l = 0; l < build.length_counts.size(); ++l) {
        starred += build.length_counts[l] * build.keys.starred_bound(l);
        texts += build.length_counts[l] * build.keys.text_bound(l);
    }
    const std::size_t budget = std::clamp<std::size_t>(limits.build_variants, 1, UINT32_MAX / 2);
    // The rounds of one kind cut the probe side alike.
    std::vector<std::size_t> chunks;
    std::optional<join_round> chunks_for;
    const std::vector<join_round> rounds = plan_join_rounds(starred, texts, budget);
    // Each round's probed chunks are told as an equal share of the join.
    constexpr std::size_t round_steps = 1024;
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        const join_round& round = rounds[r];
        const variant_index index =
            build_index(build, round, limits.chunk_variants, threads, buffers);
        if (!chunks_for || chunks_for->starred != round.starred) {
            chunks = cut_runs(probe, round, limits.chunk_variants);
            chunks_for = round;
        }
        for (std::size_t c = 0; c + 1 < chunks.size(); ++c) {
            const std::vector<std::uint64_t> chunk_start =
                partition_once(probe, probe.items.subspan(chunks[c], chunks[c + 1] - chunks[c]),
                               round, index.layout, threads, buffers);
            for_slices(index.layout.partitions(), threads, 1,
                       [&](std::size_t first, std::size_t last) {
                           std::vector<item_pair> pairs;
                           pairs.reserve(join_pair_batch);
                           probe_partitions(index, buffers.chunk_entries, chunk_start, first, last,
                                            pairs, consume);
                           if (!pairs.empty()) consume(pairs);
                       });
            report_work_progress(r * round_steps + (c + 1) * round_steps / (chunks.size() - 1),
                                 rounds.size() * round_steps);
        }
    }
}

}  // namespace quillmere
