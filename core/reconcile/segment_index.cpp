#include "core/reconcile/segment_index.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/reconcile/match_rules.hpp"
#include "core/reconcile/polynomial_hash.hpp"

namespace quillmere {
namespace {

struct segment {
    std::size_t start;
    std::size_t length;
};

// Segment s (0, 1 or 2) of an account of `length` code points: the longer segments last.
segment segment_of(std::size_t length, std::size_t s) {
    const std::size_t shorter = length / 3;
    const std::size_t short_count = 3 - length % 3;
    if (s < short_count) return {s * shorter, shorter};
    return {short_count * shorter + (s - short_count) * (shorter + 1), shorter + 1};
}

std::uint64_t key_of(std::size_t length, std::size_t s, std::uint64_t content) {
    std::uint64_t h = content ^ (std::uint64_t{length} * 0xD6E8FEB86659FD93ULL) ^ (s + 1);
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return h;
}

}  // namespace

segment_index make_segment_index(const account_texts& accounts,
                                 std::span<const std::uint32_t> positions) {
    segment_index index;
    index.entries.reserve(positions.size() * 3);
    std::u32string text;
    prefix_hashes hashes;
    for (std::uint32_t position : positions) {
        decode_into(accounts.text(position), text);
        hashes.assign(text);
        for (std::size_t s = 0; s < 3; ++s) {
            const segment seg = segment_of(text.size(), s);
            index.entries.emplace_back(key_of(text.size(), s, hashes.of(seg.start, seg.length)),
                                       position);
        }
    }
    std::sort(index.entries.begin(), index.entries.end());
    return index;
}

std::vector<std::uint32_t> segment_candidates(const segment_index& index,
                                              std::u32string_view text) {
    std::vector<std::uint32_t> candidates;
    prefix_hashes hashes;
    hashes.assign(text);
    const std::size_t length = text.size();
    const length_window window = window_around(length);
    for (std::size_t other = window.shortest; other <= window.longest; ++other) {
        if (other < 3) continue;
        const long difference = static_cast<long>(length) - static_cast<long>(other);
        for (std::size_t s = 0; s < 3; ++s) {
            const segment seg = segment_of(other, s);
            // An unchanged segment moves by the insertions less the deletions before it, and the
            // rest of the length difference comes from edits after it: both count towards 2.
            for (long shift = -2; shift <= 2; ++shift) {
                if (std::labs(shift) + std::labs(difference - shift) > 2) continue;
                const long start = static_cast<long>(seg.start) + shift;
                if (start < 0 || static_cast<std::size_t>(start) + seg.length > length) continue;
                const std::uint64_t key =
                    key_of(other, s, hashes.of(static_cast<std::size_t>(start), seg.length));
                auto it = std::lower_bound(index.entries.begin(), index.entries.end(),
                                           std::pair<std::uint64_t, std::uint32_t>{key, 0});
                for (; it != index.entries.end() && it->first == key; ++it) {
                    candidates.push_back(it->second);
                }
            }
        }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    return candidates;
}

}  // namespace quillmere
