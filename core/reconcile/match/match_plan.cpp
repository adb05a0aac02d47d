#include "core/reconcile/match/match_plan.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <tuple>
#include <utility>

#include "core/reconcile/match/join_keys.hpp"
#include "core/reconcile/match/match_rules.hpp"
#include "core/support/parallel.hpp"

namespace quillmere {
namespace {

// Rough costs in nanoseconds on one core: hashing, partitioning and probing one deletion
// variant; hashing and placing one key of a piece index; looking one key up; measuring one
// candidate with the bounded distance, its text fetched from anywhere in memory.
constexpr double variant_cost = 8;
constexpr double key_cost = 15;
constexpr double lookup_cost = 15;
constexpr double verify_cost = 40;

// The candidates a piece index would give are counted on an index of some accounts of a
// length and some queries, spread over their lists, and scaled up: as many accounts (or
// queries) as hold about sampled_code_points code points, within the bounds below, and at most
// one in `thinning` of a short list. Planning must cost little beside the pass, for accounts
// of thousands of code points too, and for lists of a few thousand accounts, whose pass costs
// little more than building one index on all of them.
constexpr std::size_t sampled_code_points = std::size_t{1} << 18;
constexpr std::size_t fewest_sampled_accounts = 64;
constexpr std::size_t most_sampled_accounts = 2048;
constexpr std::size_t most_sampled_queries = 64;
constexpr std::size_t thinning = 16;
constexpr std::size_t fewest_sampled = 8;

std::size_t items_to_sample(std::uint32_t length, std::size_t items, std::size_t most) {
    const std::size_t by_length = std::clamp<std::size_t>(
        sampled_code_points / std::max<std::uint32_t>(length, 1), fewest_sampled_accounts, most);
    return std::min(by_length, std::max(items / thinning, fewest_sampled));
}

// The shapes weighed for each number of edits: few long pieces for accounts that differ all
// over, keys of several pieces where single pieces would be too short to tell accounts apart,
// and many short pieces for accounts that differ from one another in a place or two.
constexpr piece_shape shapes_for_one[] = {{2, 1}, {3, 2}, {4, 3}, {8, 1}, {16, 1}};
constexpr piece_shape shapes_for_two[] = {{3, 1}, {4, 2}, {5, 3}, {8, 1}, {16, 1}};

std::vector<std::uint32_t> spread_sample(std::span<const std::uint32_t> items, std::size_t most) {
    const std::size_t step = std::max<std::size_t>(1, (items.size() + most - 1) / most);
    std::vector<std::uint32_t> sample;
    for (std::size_t i = 0; i < items.size(); i += step) sample.push_back(items[i]);
    return sample;
}

std::size_t subsets_of(piece_shape shape) {
    std::size_t result = 1;
    for (std::size_t i = 1; i <= shape.kept; ++i) {
        result = result * (shape.pieces - shape.kept + i) / i;
    }
    return result;
}

// The database lengths a query of `length` meets that have accounts.
std::vector<std::uint32_t> lengths_met(std::uint32_t length, const length_groups& accounts) {
    std::vector<std::uint32_t> met;
    const length_window window = window_around(length);
    for (std::size_t l = window.shortest; l <= window.longest; ++l) {
        if (!accounts.of(static_cast<std::uint32_t>(l)).empty()) {
            met.push_back(static_cast<std::uint32_t>(l));
        }
    }
    return met;
}

// Weighs the ways of finding the candidates of each query length, the lengths with the most
// queries first: what the database side of a way costs (its accounts' variants joined, an index
// built) is paid once, by the first length that takes that way, and the lengths after it get
// that part for nothing.
class cost_model {
  public:
    cost_model(const account_texts& query_texts, const length_groups& queries,
               const account_texts& database, const length_groups& accounts, unsigned edits,
               std::size_t hot_count, const built_indexes& built)
        : query_texts_(query_texts),
          queries_(queries),
          database_(database),
          accounts_(accounts),
          edits_(edits),
          hot_count_(hot_count),
          indexed_(built) {}

    length_method cheapest(std::uint32_t length) {
        const std::vector<std::uint32_t> met = lengths_met(length, accounts_);
        const double queries = static_cast<double>(queries_.of(length).size());
        double best = queries * static_cast<double>(typical_join_keys(length, edits_));
        for (std::uint32_t l : met) {
            if (!joined_.contains(l)) {
                best += accounts(l) * static_cast<double>(typical_join_keys(l, edits_));
            }
        }
        best = best * variant_cost + queries * verify_cost;
        length_method chosen;
        // A query that may be looked up within two later takes an index that serves both
        // passes: one index built costs less than two.
        const bool both_passes = match_limit(length) == 2;
        const auto& shapes = edits_ == 1 && !both_passes
                                 ? std::span<const piece_shape>(shapes_for_one)
                                 : std::span<const piece_shape>(shapes_for_two);
        for (const piece_shape shape : shapes) {
            const unsigned built_for = both_passes ? 2 : edits_;
            const bool fits = std::all_of(met.begin(), met.end(), [&](std::uint32_t l) {
                return piece_index::fits(shape, built_for, l);
            });
            if (!fits) continue;
            // What building the indexes costs is known without a sample: a shape that costs
            // that much already is passed over before its samples are indexed.
            double cost = 0;
            for (std::uint32_t l : met) {
                if (!indexed_.contains(index_name(l, shape))) {
                    cost += key_cost * accounts(l) * static_cast<double>(subsets_of(shape) + 1);
                }
            }
            if (cost >= best) continue;
            for (std::uint32_t l : met) {
                const sampled_index& sample = sample_index(l, shape);
                const double within = (best - cost) / std::max(queries, 1.0) / verify_cost;
                cost += queries *
                        (lookup_cost * static_cast<double>(sample.index->lookups(length, edits_)) +
                         verify_cost * sampled_candidates(length, l, sample, within));
                if (cost >= best) break;
            }
            if (cost < best) {
                best = cost;
                chosen = shape;
            }
        }
        for (std::uint32_t l : met) {
            if (chosen) {
                indexed_.insert(index_name(l, *chosen));
            } else {
                joined_.insert(l);
            }
        }
        return chosen;
    }

  private:
    double accounts(std::uint32_t length) const {
        return static_cast<double>(accounts_.of(length).size());
    }

    // An index over a sample of the accounts of `length`, and how many accounts it holds.
    struct sampled_index {
        std::unique_ptr<piece_index> index;
        std::size_t accounts = 0;
    };

    const sampled_index& sample_index(std::uint32_t length, piece_shape shape) {
        sampled_index& slot = samples_[index_name(length, shape)];
        if (!slot.index) {
            const std::span<const std::uint32_t> group = accounts_.of(length);
            const std::vector<std::uint32_t> sample =
                spread_sample(group, items_to_sample(length, group.size(), most_sampled_accounts));
            slot.index = std::make_unique<piece_index>(database_, sample, length, shape, edits_,
                                                       hot_count_, 1, group.size());
            slot.accounts = sample.size();
        }
        return slot;
    }

    // The candidates per query of `length` that the index over the accounts of
    // `account_length` would give, estimated from its sample; past `most` per query the count
    // stops (the way is too dear already).
    double sampled_candidates(std::uint32_t length, std::uint32_t account_length,
                              const sampled_index& sample, double most) {
        const std::vector<std::u32string>& queries = sample_queries(length);
        std::vector<std::uint32_t> found;
        const double group = accounts(account_length);
        const double scale = group / static_cast<double>(std::max<std::size_t>(sample.accounts, 1));
        std::size_t total = 0, counted = 0;
        for (const std::u32string& query : queries) {
            hashes_.assign(query);
            found.clear();
            sample.index->find_candidates(query, hashes_, edits_, found);
            std::sort(found.begin(), found.end());
            total +=
                static_cast<std::size_t>(std::unique(found.begin(), found.end()) - found.begin());
            ++counted;
            if (static_cast<double>(total) * scale > most * static_cast<double>(queries.size())) {
                break;
            }
        }
        return static_cast<double>(total) / static_cast<double>(std::max<std::size_t>(counted, 1)) *
               scale;
    }

    // Some queries of `length`, decoded once for every shape weighed.
    const std::vector<std::u32string>& sample_queries(std::uint32_t length) {
        std::vector<std::u32string>& sample = query_samples_[length];
        if (!sample.empty()) return sample;
        const std::span<const std::uint32_t> group = queries_.of(length);
        std::u32string points;
        for (std::uint32_t q :
             spread_sample(group, items_to_sample(length, group.size(), most_sampled_queries))) {
            sample.emplace_back(decode_into(query_texts_.text(q), points));
        }
        return sample;
    }

    const account_texts& query_texts_;
    const length_groups& queries_;
    const account_texts& database_;
    const length_groups& accounts_;
    unsigned edits_;
    std::size_t hot_count_;
    std::set<std::uint32_t> joined_;  // database lengths the join takes in already
    built_indexes indexed_;           // indexes built already
    std::map<index_name_type, sampled_index> samples_;
    std::map<std::uint32_t, std::vector<std::u32string>> query_samples_;
    prefix_hashes hashes_;
};

}  // namespace

length_groups::length_groups(const std::vector<std::uint32_t>& lengths,
                             std::span<const std::uint32_t> items, std::size_t threads) {
    std::uint32_t longest = 0;
    for (std::uint32_t item : items) longest = std::max(longest, lengths[item]);
    if (longest >= (1u << 16)) {
        // Very long accounts are few: sorted by comparison.
        items_.assign(items.begin(), items.end());
        std::stable_sort(items_.begin(), items_.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return lengths[a] < lengths[b]; });
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (i == 0 || lengths[items_[i]] != lengths_.back()) {
                lengths_.push_back(lengths[items_[i]]);
                starts_.push_back(i);
            }
        }
    } else {
        // A counting sort, stable: each slice of the items counts its lengths, and then places
        // its items after those of the slices before it. The groups come out of the counts:
        // finding them in the sorted items would read every item's length again on one core.
        const std::size_t width = std::size_t{longest} + 1;
        std::vector<std::vector<std::size_t>> next(threads);
        const std::size_t slices =
            for_numbered_slices(items.size(), threads, std::size_t{1} << 16,
                                [&](std::size_t slice, std::size_t begin, std::size_t end) {
                                    std::vector<std::size_t>& counts = next[slice];
                                    counts.assign(width, 0);
                                    for (std::size_t i = begin; i < end; ++i)
                                        ++counts[lengths[items[i]]];
                                });
        std::size_t start = 0;
        for (std::size_t l = 0; l < width; ++l) {
            const std::size_t group_start = start;
            for (std::size_t slice = 0; slice < slices; ++slice) {
                const std::size_t count = next[slice][l];
                next[slice][l] = start;
                start += count;
            }
            if (start > group_start) {
                lengths_.push_back(static_cast<std::uint32_t>(l));
                starts_.push_back(group_start);
            }
        }
        items_.resize(items.size());
        for_numbered_slices(items.size(), threads, std::size_t{1} << 16,
                            [&](std::size_t slice, std::size_t begin, std::size_t end) {
                                std::vector<std::size_t>& at = next[slice];
                                for (std::size_t i = begin; i < end; ++i) {
                                    items_[at[lengths[items[i]]]++] = items[i];
                                }
                            });
    }
    starts_.push_back(items_.size());
}

std::span<const std::uint32_t> length_groups::of(std::uint32_t length) const {
    const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), length);
    if (it == lengths_.end() || *it != length) return {};
    const auto i = static_cast<std::size_t>(it - lengths_.begin());
    return std::span<const std::uint32_t>(items_).subspan(starts_[i], starts_[i + 1] - starts_[i]);
}

std::vector<length_method> plan_pass(const account_texts& query_texts, const length_groups& queries,
                                     const account_texts& database, const length_groups& accounts,
                                     unsigned edits, const match_options& options,
                                     const built_indexes& built) {
    std::vector<length_method> methods(queries.lengths().size());
    using source = match_options::source;
    if (options.candidates == source::deletions) return methods;
    if (options.candidates == source::pieces) {
        piece_shape shape = options.shape;
        shape.kept = std::min(shape.kept, shape.pieces - std::min(shape.pieces, edits));
        for (std::size_t i = 0; i < methods.size(); ++i) {
            const std::vector<std::uint32_t> met = lengths_met(queries.lengths()[i], accounts);
            if (std::all_of(met.begin(), met.end(),
                            [&](std::uint32_t l) { return piece_index::fits(shape, edits, l); })) {
                methods[i] = shape;
            }
        }
        return methods;
    }
    cost_model costs(query_texts, queries, database, accounts, edits, options.hot_count, built);
    std::vector<std::size_t> order(methods.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return queries.of(queries.lengths()[a]).size() > queries.of(queries.lengths()[b]).size();
    });
    for (std::size_t i : order) methods[i] = costs.cheapest(queries.lengths()[i]);
    return methods;
}

}  // namespace quillmere
