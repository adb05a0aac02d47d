#include "core/reconcile/segment_index.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/reconcile/match_rules.hpp"
#include "core/reconcile/parallel.hpp"

namespace quillmere {
namespace {

constexpr std::size_t most_segments = 48;
// Cuts finer than three segments are tried only while the accounts still to be indexed have at
// most this many keys (16 bytes each while they are counted): lists that large are cut in three.
constexpr std::size_t fine_cut_keys = std::size_t{1} << 22;
// A cut of the unshared part keeps at least this many code points: shorter segments tell
// accounts apart too poorly.
constexpr std::size_t shortest_middle = 24;

struct piece {
    std::size_t start;
    std::size_t length;
};

// Piece s of `segments` nearly equal pieces of `length` code points, the longer ones last.
piece piece_of(std::size_t length, std::size_t segments, std::size_t s) {
    const std::size_t shorter = length / segments;
    const std::size_t short_count = segments - length % segments;
    if (s < short_count) return {s * shorter, shorter};
    return {short_count * shorter + (s - short_count) * (shorter + 1), shorter + 1};
}

std::uint64_t key_of(const segment_cut& cut, std::size_t s, std::uint64_t content) {
    const std::uint64_t where = (std::uint64_t{cut.length} << 16) | (cut.ordinal << 8) | s;
    std::uint64_t h = content ^ ((where + 1) * 0xD6E8FEB86659FD93ULL);
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return h;
}

// The keys of the segments of a text that `cut` cuts, whose prefix hashes are `hashes`.
template <class Use>
void for_each_segment_key(const segment_cut& cut, const prefix_hashes& hashes, Use use) {
    for (std::size_t s = 0; s < cut.segments; ++s) {
        const piece seg = piece_of(cut.middle_length, cut.segments, s);
        use(s, key_of(cut, s, hashes.of(cut.middle_start + seg.start, seg.length)));
    }
}

// The keys under which a text of `length` code points looks for the accounts that `cut` cuts.
// An unchanged segment moves by the insertions less the deletions before it, and the rest of
// the length difference comes from edits after it: both count towards 2.
template <class Use>
void for_each_lookup_key(const segment_cut& cut, std::size_t length, const prefix_hashes& hashes,
                         Use use) {
    const long difference = static_cast<long>(length) - static_cast<long>(cut.length);
    for (std::size_t s = 0; s < cut.segments; ++s) {
        const piece seg = piece_of(cut.middle_length, cut.segments, s);
        for (long shift = -2; shift <= 2; ++shift) {
            if (std::labs(shift) + std::labs(difference - shift) > 2) continue;
            const long start = static_cast<long>(cut.middle_start + seg.start) + shift;
            if (start < 0 || static_cast<std::size_t>(start) + seg.length > length) continue;
            use(key_of(cut, s, hashes.of(static_cast<std::size_t>(start), seg.length)));
        }
    }
}

// The first cut of every length: three segments over the whole account.
segment_cut first_cut(std::uint32_t length) { return {length, 0, length, 3, 0}; }

// The common length of the starts of a and b, in code points.
std::size_t common_start(std::u32string_view a, std::u32string_view b) {
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                                    a.begin());
}

std::size_t common_end(std::u32string_view a, std::u32string_view b) {
    return static_cast<std::size_t>(
        std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend()).first - a.rbegin());
}

// The longest prefix that more than half of `texts` share, in code points: texts that share a
// prefix are neighbours in sorted order, so the median text holds every prefix that more than
// half hold. `before` sorts the texts, `common` measures what two of them share.
template <class Before, class Common>
std::size_t majority_share(std::vector<std::string_view>& texts, Before before, Common common) {
    const std::size_t middle = texts.size() / 2;
    std::nth_element(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(middle),
                     texts.end(), before);
    std::u32string median, points;
    decode_into(texts[middle], median);
    std::vector<std::size_t> shared(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        shared[i] = common(std::u32string_view(median), decode_into(texts[i], points));
    }
    std::nth_element(shared.begin(), shared.begin() + static_cast<std::ptrdiff_t>(middle),
                     shared.end(), std::greater<>());
    return shared[middle];
}

// The part of the accounts of `group`, all `length` code points long, that a majority of them
// do not share, as a cut into `segments` pieces; at least shortest_middle code points.
segment_cut unshared_cut(const account_texts& accounts, std::span<const std::uint32_t> group,
                         std::uint32_t length, std::uint32_t segments) {
    if (group.size() < 2) return {length, 0, length, segments, 0};
    std::vector<std::string_view> texts;
    texts.reserve(group.size());
    for (std::uint32_t p : group) texts.push_back(accounts.text(p));
    std::size_t prefix = majority_share(texts, std::less<>(), common_start);
    std::size_t suffix = majority_share(
        texts,
        [](std::string_view a, std::string_view b) {
            return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
        },
        common_end);
    const std::size_t middle = std::min<std::size_t>(length, shortest_middle);
    while (prefix + suffix + middle > length) {
        if (prefix >= suffix) {
            --prefix;
        } else {
            --suffix;
        }
    }
    return {length, static_cast<std::uint32_t>(prefix),
            static_cast<std::uint32_t>(length - prefix - suffix), segments, 0};
}

// Indexes the accounts of `group` that `cut` leaves at least three indexed segments, and returns
// the others, in the same order.
std::vector<std::uint32_t> index_by_cut(const account_texts& accounts, const segment_cut& cut,
                                        std::span<const std::uint32_t> group, std::size_t key_limit,
                                        std::size_t threads, segment_index& index) {
    const std::size_t segments = cut.segments;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keys(group.size() * segments);
    for_slices(group.size(), threads, 256, [&](std::size_t begin, std::size_t end) {
        std::u32string points;
        prefix_hashes hashes;
        for (std::size_t i = begin; i < end; ++i) {
            hashes.assign(decode_into(accounts.text(group[i]), points));
            for_each_segment_key(cut, hashes, [&](std::size_t s, std::uint64_t key) {
                keys[i * segments + s] = {key, static_cast<std::uint32_t>(i)};
            });
        }
    });
    std::sort(keys.begin(), keys.end());

    std::vector<std::uint8_t> left_out(group.size());
    const auto for_each_run = [&](auto&& use) {
        for (std::size_t begin = 0, end; begin < keys.size(); begin = end) {
            end = begin + 1;
            while (end < keys.size() && keys[end].first == keys[begin].first) ++end;
            use(begin, end);
        }
    };
    for_each_run([&](std::size_t begin, std::size_t end) {
        if (end - begin <= key_limit) return;
        for (std::size_t e = begin; e < end; ++e) ++left_out[keys[e].second];
    });
    const auto indexed = [&](std::uint32_t i) { return std::size_t{left_out[i]} + 3 <= segments; };
    for_each_run([&](std::size_t begin, std::size_t end) {
        if (end - begin > key_limit) return;
        for (std::size_t e = begin; e < end; ++e) {
            if (indexed(keys[e].second))
                index.entries.emplace_back(keys[e].first, group[keys[e].second]);
        }
    });
    std::vector<std::uint32_t> rest;
    for (std::uint32_t i = 0; i < group.size(); ++i) {
        if (!indexed(i)) rest.push_back(group[i]);
    }
    if (rest.size() < group.size()) index.cuts.push_back(cut);
    return rest;
}

void index_length(const account_texts& accounts, std::uint32_t length,
                  std::span<const std::uint32_t> group, std::size_t key_limit, std::size_t threads,
                  segment_index& index) {
    std::vector<std::uint32_t> rest(group.begin(), group.end());
    std::uint32_t ordinal = 0;
    for (std::uint32_t segments = 3; segments <= most_segments && segments <= length;
         segments *= 2) {
        if (rest.empty() || (segments > 3 && rest.size() * segments > fine_cut_keys)) break;
        const segment_cut whole =
            segments == 3 ? first_cut(length) : segment_cut{length, 0, length, segments, ordinal};
        ++ordinal;
        rest = index_by_cut(accounts, whole, rest, key_limit, threads, index);
        if (rest.empty()) break;
        segment_cut unshared = unshared_cut(accounts, rest, length, segments);
        if (unshared.middle_length == length || unshared.middle_length < segments) continue;
        unshared.ordinal = ordinal++;
        rest = index_by_cut(accounts, unshared, rest, key_limit, threads, index);
    }
    // What no cut indexes keeps the keys of the first cut, hot ones included: a query that
    // shares none of them cannot be near, which turns most of them away at little cost.
    std::u32string points;
    prefix_hashes hashes;
    for (std::uint32_t p : rest) {
        hashes.assign(decode_into(accounts.text(p), points));
        unindexed_account account{length, p, {}};
        for_each_segment_key(first_cut(length), hashes,
                             [&](std::size_t s, std::uint64_t key) { account.keys[s] = key; });
        index.unindexed.push_back(account);
    }
}

}  // namespace

segment_index make_segment_index(const account_texts& accounts,
                                 std::span<const std::uint32_t> positions, std::size_t key_limit,
                                 std::size_t threads) {
    std::vector<std::uint32_t> by_length(positions.begin(), positions.end());
    std::stable_sort(by_length.begin(), by_length.end(), [&](std::uint32_t a, std::uint32_t b) {
        return accounts.lengths[a] < accounts.lengths[b];
    });
    segment_index index;
    for (std::size_t begin = 0, end; begin < by_length.size(); begin = end) {
        const std::uint32_t length = accounts.lengths[by_length[begin]];
        end = begin;
        while (end < by_length.size() && accounts.lengths[by_length[end]] == length) ++end;
        index_length(accounts, length,
                     std::span<const std::uint32_t>(by_length).subspan(begin, end - begin),
                     key_limit, threads, index);
    }
    std::sort(index.entries.begin(), index.entries.end());
    return index;
}

void for_each_segment_candidate(const segment_index& index, std::u32string_view text,
                                const prefix_hashes& hashes, std::vector<std::uint32_t>& found,
                                const std::function<void(std::uint32_t)>& offer) {
    const length_window window = window_around(text.size());
    found.clear();
    auto cut = std::lower_bound(
        index.cuts.begin(), index.cuts.end(), window.shortest,
        [](const segment_cut& c, std::size_t shortest) { return c.length < shortest; });
    for (; cut != index.cuts.end() && cut->length <= window.longest; ++cut) {
        for_each_lookup_key(*cut, text.size(), hashes, [&](std::uint64_t key) {
            auto it = std::lower_bound(index.entries.begin(), index.entries.end(),
                                       std::pair<std::uint64_t, std::uint32_t>{key, 0});
            for (; it != index.entries.end() && it->first == key; ++it) found.push_back(it->second);
        });
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (std::uint32_t p : found) offer(p);

    auto account = std::lower_bound(
        index.unindexed.begin(), index.unindexed.end(), window.shortest,
        [](const unindexed_account& a, std::size_t shortest) { return a.length < shortest; });
    std::vector<std::uint64_t> keys;
    for (std::uint32_t length = 0;
         account != index.unindexed.end() && account->length <= window.longest; ++account) {
        if (account->length != length) {
            length = account->length;
            keys.clear();
            for_each_lookup_key(first_cut(length), text.size(), hashes,
                                [&](std::uint64_t key) { keys.push_back(key); });
        }
        for (std::uint64_t key : account->keys) {
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
                offer(account->position);
                break;
            }
        }
    }
}

}  // namespace quillmere
