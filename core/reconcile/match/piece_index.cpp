#include "core/reconcile/match/piece_index.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

#include "core/reconcile/match/cache_warming.hpp"
#include "core/support/worker_scratch.hpp"

namespace quillmere {
namespace {

// The cut and the hot values are read off at most this many accounts, spread over the group,
// and fewer long ones (as many as hold about sample_code_points code points, 128 at least),
// and one in four of a small group: any cut and any hot values find every candidate, these
// only make the index selective, and reading them must cost little beside the index.
constexpr std::size_t sample_size = 4096;
constexpr std::size_t sample_code_points = std::size_t{1} << 20;
constexpr std::size_t fewest_sampled = 128;
constexpr std::size_t thinning = 4;
// At most this many hot values per piece.
constexpr std::size_t most_hot = 8;
// No shape with more keys per account than this is used: every account is held under each of
// its keys, so this bounds an index's size as a multiple of its group. 70 is C(8, 4), well
// above the shapes the plan weighs (16 keys at most), so it only stops a shape asked for by
// hand from costing memory out of proportion.
constexpr std::size_t most_subsets = 70;

inline std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

template <class C>
std::uint64_t code_point(C c) {
    return static_cast<std::make_unsigned_t<C>>(c);
}

std::size_t choose(std::size_t n, std::size_t r) {
    std::size_t result = 1;
    for (std::size_t i = 1; i <= r; ++i) result = result * (n - r + i) / i;
    return result;
}

// Piece s of `segments` nearly equal pieces of `length` code points, the longer ones last.
std::pair<std::size_t, std::size_t> piece_of(std::size_t length, std::size_t segments,
                                             std::size_t s) {
    const std::size_t shorter = length / segments;
    const std::size_t short_count = segments - length % segments;
    if (s < short_count) return {s * shorter, shorter};
    return {short_count * shorter + (s - short_count) * (shorter + 1), shorter + 1};
}

// Accounts spread evenly over the group of accounts `length` code points long, as many as the
// bounds above allow.
std::vector<std::uint32_t> sample_of(std::span<const std::uint32_t> group, std::size_t length) {
    const std::size_t most =
        std::min(std::clamp<std::size_t>(sample_code_points / std::max<std::size_t>(length, 1),
                                         fewest_sampled, sample_size),
                 std::max(group.size() / thinning, fewest_sampled));
    const std::size_t step = std::max<std::size_t>(1, group.size() / most);
    std::vector<std::uint32_t> sample;
    for (std::size_t i = 0; i < group.size() && sample.size() < most; i += step) {
        sample.push_back(group[i]);
    }
    return sample;
}

std::size_t common_start(std::u32string_view a, std::u32string_view b) {
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                                    a.begin());
}

std::size_t common_end(std::u32string_view a, std::u32string_view b) {
    return static_cast<std::size_t>(
        std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend()).first - a.rbegin());
}

// The longest prefix that nearly all of `texts` share (all but one in sixteen), in code
// points: texts that share a prefix are neighbours in sorted order, so the median text holds
// every prefix that more than half hold. `before` sorts the texts, `common` measures what two
// of them share. Only what nearly every account shares is worth leaving out of the cut: an
// account that differs there differs from the others nowhere else, perhaps.
template <class Before, class Common>
std::size_t nearly_all_share(std::vector<std::u32string>& texts, Before before, Common common) {
    const std::size_t middle = texts.size() / 2;
    std::nth_element(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(middle),
                     texts.end(), before);
    const std::u32string median = texts[middle];
    std::vector<std::size_t> shared(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) shared[i] = common(median, texts[i]);
    const std::size_t nearly_all = texts.size() - 1 - texts.size() / 16;
    std::nth_element(shared.begin(), shared.begin() + static_cast<std::ptrdiff_t>(nearly_all),
                     shared.end(), std::greater<>());
    return shared[nearly_all];
}

}  // namespace

bool piece_index::fits(piece_shape shape, unsigned edits, std::size_t length) {
    return shape.kept >= 1 && shape.kept <= most_kept && shape.kept + edits <= shape.pieces &&
           shape.pieces <= most_pieces && length >= 2 * shape.pieces &&
           choose(shape.pieces, shape.kept) <= most_subsets;
}

piece_index::piece_index(const account_texts& accounts, std::span<const std::uint32_t> group,
                         std::uint32_t length, piece_shape shape, unsigned edits,
                         std::size_t hot_count, std::size_t threads, std::size_t represented)
    : length_(length), shape_(shape), edits_(edits) {
    if (!fits(shape, edits, length)) throw std::invalid_argument("piece shape does not fit");
    std::vector<std::u32string> texts = sampled_texts(accounts, group);
    cut_pieces(texts);
    find_hot_values(texts, hot_count, represented != 0 ? represented : group.size());
    choose_subsets();
    plan_lookups();
    index_accounts(accounts, group, threads);
}

std::vector<std::u32string> piece_index::sampled_texts(const account_texts& accounts,
                                                       std::span<const std::uint32_t> group) const {
    const std::vector<std::uint32_t> sample = sample_of(group, length_);
    std::vector<std::u32string> texts;
    texts.reserve(sample.size());
    std::u32string points;
    for (std::uint32_t p : sample) texts.emplace_back(decode_into(accounts.text(p), points));
    return texts;
}

void piece_index::cut_pieces(std::vector<std::u32string>& texts) {
    // What nearly all the accounts share at either end is left out, keeping at least two code
    // points per piece.
    std::size_t prefix = 0, suffix = 0;
    if (texts.size() >= 2) {
        prefix = nearly_all_share(texts, std::less<>(), common_start);
        suffix = nearly_all_share(
            texts,
            [](const std::u32string& a, const std::u32string& b) {
                return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
            },
            common_end);
    }
    while (prefix + suffix + 2 * shape_.pieces > length_) {
        (prefix >= suffix ? prefix : suffix) -= 1;
    }
    const std::size_t middle = length_ - prefix - suffix;
    for (std::size_t s = 0; s < shape_.pieces; ++s) {
        const auto [start, size] = piece_of(middle, shape_.pieces, s);
        pieces_.push_back(
            {static_cast<std::uint32_t>(prefix + start), static_cast<std::uint32_t>(size)});
    }
}

void piece_index::choose_subsets() {
    std::array<std::uint8_t, most_kept> subset{};
    const std::function<void(std::size_t, std::size_t)> add_subsets = [&](std::size_t from,
                                                                          std::size_t depth) {
        if (depth == shape_.kept) {
            subsets_.push_back(subset);
            return;
        }
        for (std::size_t j = from; j < shape_.pieces; ++j) {
            subset[depth] = static_cast<std::uint8_t>(j);
            add_subsets(j + 1, depth + 1);
        }
    };
    add_subsets(0, 0);
}

void piece_index::index_accounts(const account_texts& accounts,
                                 std::span<const std::uint32_t> group, std::size_t threads) {
    const std::size_t most_keys = group.size() * (subsets_.size() + choose(shape_.pieces, edits_));
    keys_ = key_index(group, most_keys, threads, [&](std::uint32_t p, auto&& emit) {
        std::array<std::uint64_t, most_pieces> piece_hashes;
        std::array<std::uint32_t, most_pieces> held;
        std::uint32_t marked = 0;
        // Each piece hashed where it lies, as prefix_hashes would hash it: an ASCII account
        // needs no decoding.
        const auto hash_pieces = [&](auto text) {
            for (std::size_t j = 0; j < pieces_.size(); ++j) {
                const auto value = text.substr(pieces_[j].start, pieces_[j].length);
                const std::uint64_t hash = hash_of(value);
                piece_hashes[j] = hash;
                const std::uint8_t hot = hot_value_of(j, hash, value);
                held[j] = hot == not_hot ? 0 : std::uint32_t{1} << hot;
                if (hot == not_hot) marked |= std::uint32_t{1} << j;
            }
        };
        const std::string_view bytes = accounts.text(p);
        if (is_ascii(bytes)) {
            hash_pieces(bytes);
        } else {
            auto& points = worker_scratch<std::u32string, struct points_of_indexed_account>();
            hash_pieces(decode_into(bytes, points));
        }
        for (std::size_t s = 0; s < subsets_.size(); ++s) {
            emit_subset_key(
                s,
                [&](std::size_t, std::size_t j) {
                    return std::pair{piece_hashes[j], ((marked >> j) & 1) == 0};
                },
                emit);
        }
        emit_broken_keys(marked, held, edits_, emit);
    });
}

void piece_index::find_hot_values(const std::vector<std::u32string>& texts, std::size_t hot_count,
                                  std::size_t represented) {
    // The values that at least hot_count accounts of the whole group hold, as the sample
    // tells, and a sixteenth of them at least, the most common first; at most most_hot of them
    // per piece. A value that few hold finds few accounts anyway.
    hot_.resize(pieces_.size());
    prefix_hashes hashes;
    std::vector<std::vector<std::uint64_t>> values(pieces_.size());
    for (const std::u32string& text : texts) {
        hashes.assign(text);
        for (std::size_t j = 0; j < pieces_.size(); ++j)
            values[j].push_back(piece_hash(hashes, j, 0));
    }
    for (std::size_t j = 0; j < pieces_.size(); ++j) {
        std::unordered_map<std::uint64_t, std::pair<std::size_t, std::size_t>> counts;  // first
        for (std::size_t i = 0; i < values[j].size(); ++i) {
            auto& [count, first] = counts.try_emplace(values[j][i], 0, i).first->second;
            ++count;
        }
        std::vector<std::pair<std::size_t, std::size_t>> common;  // count, first text
        for (const auto& [value, counted] : counts) {
            if (counted.first * represented >= hot_count * texts.size() &&
                counted.first * 16 >= texts.size()) {
                common.push_back(counted);
            }
        }
        std::sort(common.begin(), common.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        if (common.size() > most_hot) common.resize(most_hot);
        for (const auto& [count, first] : common) {
            hot_[j].push_back(
                {values[j][first], texts[first].substr(pieces_[j].start, pieces_[j].length)});
        }
    }
}

std::uint64_t piece_index::piece_hash(const prefix_hashes& hashes, std::size_t piece,
                                      long shift) const {
    return hashes.of(static_cast<std::size_t>(pieces_[piece].start + shift), pieces_[piece].length);
}

template <class Text>
std::uint8_t piece_index::hot_value_of(std::size_t piece, std::uint64_t hash, Text value) const {
    const std::vector<hot_value>& values = hot_[piece];
    for (std::size_t h = 0; h < values.size(); ++h) {
        if (values[h].hash != hash) continue;
        if (std::equal(value.begin(), value.end(), values[h].text.begin(), values[h].text.end(),
                       [](auto a, char32_t b) { return code_point(a) == b; })) {
            return static_cast<std::uint8_t>(h);
        }
    }
    return not_hot;
}

std::uint64_t piece_index::broken_key(std::uint32_t broken, std::uint8_t hot) const {
    const std::uint64_t seed = mix((std::uint64_t{length_} << 32) ^ 0xD6E8FEB86659FD93ULL);
    return mix(seed ^ (std::uint64_t{hot} << 40) ^ broken);
}

template <class Use>
void piece_index::for_each_broken_set(std::uint32_t pieces, Use use) const {
    const auto have = static_cast<unsigned>(std::popcount(pieces));
    if (have > edits_) return;
    if (have == edits_) {
        use(pieces);
        return;
    }
    const auto count = static_cast<std::uint32_t>(pieces_.size());
    for (std::uint32_t a = 0; a < count; ++a) {
        const std::uint32_t with_a = pieces | (std::uint32_t{1} << a);
        if (with_a == pieces) continue;
        if (have + 1 == edits_) {
            use(with_a);
            continue;
        }
        for (std::uint32_t b = a + 1; b < count; ++b) {
            const std::uint32_t with_b = with_a | (std::uint32_t{1} << b);
            if (with_b != with_a) use(with_b);
        }
    }
}

// The shifts of the chosen pieces that some alignment within k edits allows: each unchanged
// piece moves by the insertions less the deletions before it, every change of shift between
// two of them costs that many edits in the text between, and moving back needs that many code
// points there to delete (two pieces side by side can move apart, by insertions between them,
// never closer). The query's end must be reached too.
//
// Where no piece has hot values, every unchanged piece finds the account, and the query need
// only look for the first r unchanged ones: the pieces before the last of them that are left
// out are then changed, each by an edit of its own, which leaves fewer edits for moving.
void piece_index::plan_lookups() {
    const bool first_unchanged =
        std::all_of(hot_.begin(), hot_.end(), [](const auto& values) { return values.empty(); });
    for (long k = 1; k <= static_cast<long>(edits_); ++k) {
        for (long difference = -1; difference <= 1; ++difference) {
            std::vector<lookup>& out =
                lookups_[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(difference + 1)];
            for (std::uint32_t s = 0; s < subsets_.size(); ++s) {
                lookup next{s, {}};
                // i: the chosen piece to place; shift: the last one's; spent: edits so far;
                // gap_end: where the text before piece i begins; previous: the piece before it.
                const std::function<void(std::size_t, long, long, long, long)> shifts =
                    [&](std::size_t i, long shift, long spent, long gap_end, long previous) {
                        if (i == shape_.kept) {
                            const long last = difference - shift;
                            const long after = static_cast<long>(length_) - gap_end;
                            if (spent + std::labs(last) <= k && (last >= 0 || -last <= after)) {
                                out.push_back(next);
                            }
                            return;
                        }
                        const std::uint32_t piece_number = subsets_[s][i];
                        const piece& p = pieces_[piece_number];
                        const long gap = static_cast<long>(p.start) - gap_end;
                        const long changed =
                            first_unchanged ? static_cast<long>(piece_number) - previous - 1 : 0;
                        for (long next_shift = -k; next_shift <= k; ++next_shift) {
                            const long change = next_shift - shift;
                            const long cost = std::max(std::labs(change), changed);
                            if (spent + cost > k || (change < 0 && -change > gap)) continue;
                            next.shifts[i] = static_cast<std::int8_t>(next_shift);
                            shifts(i + 1, next_shift, spent + cost,
                                   static_cast<long>(p.start + p.length), piece_number);
                        }
                    };
                shifts(0, 0, 0, 0, -1);
            }
        }
    }
}

std::size_t piece_index::lookups(std::size_t length, unsigned edits) const {
    const long difference = static_cast<long>(length) - static_cast<long>(length_);
    if (difference < -1 || difference > 1) return 0;
    return lookups_[edits - 1][static_cast<std::size_t>(difference + 1)].size() + 1;
}

void piece_index::find_candidates(std::u32string_view query, const prefix_hashes& hashes,
                                  unsigned edits, std::vector<std::uint32_t>& found) const {
    const long difference = static_cast<long>(query.size()) - static_cast<long>(length_);
    if (difference < -1 || difference > 1) return;
    const long k = edits;
    // Each piece at each shift that lies within the query: its hash, and which hot value it
    // holds. The lookups ask for no other.
    std::array<std::array<std::uint64_t, 5>, most_pieces> hash_at;
    std::array<std::array<std::uint8_t, 5>, most_pieces> hot;
    for (std::size_t j = 0; j < pieces_.size(); ++j) {
        for (long shift = -k; shift <= k; ++shift) {
            const auto at = static_cast<std::size_t>(shift + 2);
            const long start = static_cast<long>(pieces_[j].start) + shift;
            hash_at[j][at] = 0;
            hot[j][at] = not_hot;
            if (start < 0 ||
                start + static_cast<long>(pieces_[j].length) > static_cast<long>(query.size())) {
                continue;
            }
            hash_at[j][at] = piece_hash(hashes, j, shift);
            hot[j][at] =
                hot_value_of(j, hash_at[j][at],
                             query.substr(static_cast<std::size_t>(start), pieces_[j].length));
        }
    }

    // The keys are all made first and then looked up together, their memory asked for ahead:
    // each lookup reads memory that is nowhere near the last one's, and waiting for the reads
    // one by one would cost more than everything else.
    auto& keys = worker_scratch<std::vector<std::uint64_t>, struct keys_of_query>();
    keys.clear();
    const auto keep = [&](std::uint64_t key) { keys.push_back(key); };
    for (const lookup& l : lookups_[edits - 1][static_cast<std::size_t>(difference + 1)]) {
        emit_subset_key(
            l.subset,
            [&](std::size_t i, std::size_t j) {
                const auto at = static_cast<std::size_t>(l.shifts[i] + 2);
                return std::pair{hash_at[j][at], hot[j][at] != not_hot};
            },
            keep);
    }

    // The hot values the query holds at each piece, moved as some alignment allows (any
    // unchanged piece moves by at most k, and by no more than k less the length difference it
    // leaves to make up); the pieces that hold none deviate.
    std::array<std::uint32_t, most_pieces> held{};  // bit per hot value
    std::uint32_t deviating = 0;
    for (std::size_t j = 0; j < pieces_.size(); ++j) {
        for (long shift = -k; shift <= k; ++shift) {
            if (std::labs(shift) + std::labs(difference - shift) > k) continue;
            const std::uint8_t h = hot[j][static_cast<std::size_t>(shift + 2)];
            if (h != not_hot) held[j] |= std::uint32_t{1} << h;
        }
        if (held[j] == 0) deviating |= std::uint32_t{1} << j;
    }
    // Within fewer edits than the index's, a query deviates in fewer pieces, and every account
    // that may lie within them is indexed under each set of the index's size that holds the
    // broken pieces: looking up each such set that holds the deviating ones finds them all.
    emit_broken_keys(deviating, held, edits, keep);

    auto& places = worker_scratch<std::vector<key_index::place>>();
    places.resize(keys.size());
    for (std::uint64_t key : keys) prefetch(keys_.directory_slot(key));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        places[i] = keys_.locate(keys[i]);
        if (places[i].begin != places[i].end) prefetch(keys_.first_entry(places[i]));
    }
    for (const key_index::place& at : places) {
        keys_.for_each(at, [&](std::uint32_t p) { found.push_back(p); });
    }
}

}  // namespace quillmere
