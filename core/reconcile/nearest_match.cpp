#include "core/reconcile/nearest_match.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "core/reconcile/deletion_variants.hpp"
#include "core/reconcile/match_batch.hpp"
#include "core/reconcile/parallel.hpp"

namespace quillmere {
namespace {

// Rough costs in nanoseconds on one core: measuring a candidate with the bounded distance,
// and hashing, partitioning and probing one deletion variant.
constexpr std::size_t measure_cost = 20;
constexpr std::size_t variant_cost = 8;

// Whether scanning the database once per query costs less than joining: true for a handful of
// queries, such as find_best_match's one.
bool scan_is_cheaper(const match_batch& batch, std::size_t longest_joined) {
    std::vector<std::size_t> accounts_of_length(longest_joined + 2);
    std::size_t index_cost = 0;
    for (std::uint32_t length : batch.accounts.lengths) {
        const std::size_t joined = std::min<std::size_t>(length, longest_joined + 1);
        ++accounts_of_length[joined];
        // An account meets queries up to one code point longer, and their limit.
        const auto deletions = static_cast<unsigned>(match_limit(window_around(length).longest));
        index_cost += variant_cost * deletion_variant_bound(joined, deletions);
    }
    std::size_t scan_cost = 0;
    for (std::uint32_t length : batch.queries.lengths) {
        std::size_t in_window = 0;
        const length_window window = window_around(length);
        for (std::size_t l = window.shortest; l <= window.longest; ++l) {
            in_window += accounts_of_length[std::min<std::size_t>(l, longest_joined + 1)];
        }
        scan_cost += batch.accounts.size() + measure_cost * in_window;
        if (scan_cost > index_cost) return false;
    }
    return true;
}

// The lengths that the database accounts have, each once.
class length_set {
  public:
    explicit length_set(const std::vector<std::uint32_t>& lengths) {
        for (std::uint32_t length : lengths) {
            if (length < short_.size()) {
                short_[length] = true;
            } else {
                long_.push_back(length);
            }
        }
        std::sort(long_.begin(), long_.end());
        long_.erase(std::unique(long_.begin(), long_.end()), long_.end());
    }

    bool any_in(length_window window) const {
        for (std::size_t l = window.shortest; l <= window.longest && l < short_.size(); ++l) {
            if (short_[l]) return true;
        }
        const auto it = std::lower_bound(long_.begin(), long_.end(), window.shortest);
        return it != long_.end() && *it <= window.longest;
    }

  private:
    std::vector<bool> short_ = std::vector<bool>(256);
    std::vector<std::uint32_t> long_;
};

}  // namespace

std::vector<std::size_t> find_best_matches(const std::vector<std::string_view>& queries,
                                           const packed_accounts& correct_accounts,
                                           const match_options& options,
                                           alternatives_list* alternatives) {
    if (correct_accounts.size() >= UINT32_MAX) throw std::length_error("database list too long");
    if (queries.size() >= UINT32_MAX) throw std::length_error("client list too long");
    const std::size_t threads = worker_count(options.threads);
    account_texts accounts{correct_accounts, measure_lengths(correct_accounts, threads)};

    // A query that no database account comes within one code point of has no match: measuring
    // its length is all it costs, whatever else it is. The others are packed side by side, in
    // order: they are looked up at random, and share cache lines so.
    const packed_accounts all_queries(queries);
    std::vector<std::uint32_t> lengths = measure_lengths(all_queries, threads);
    const length_set database_lengths(accounts.lengths);
    std::vector<std::uint32_t> open;
    packed_accounts open_queries;
    for (std::size_t q = 0; q < queries.size(); ++q) {
        if (lengths[q] == 0 || !database_lengths.any_in(window_around(lengths[q]))) continue;
        lengths[open.size()] = lengths[q];
        open.push_back(static_cast<std::uint32_t>(q));
        open_queries.push_back(queries[q]);
    }
    lengths.resize(open.size());

    match_batch batch{account_texts{open_queries, std::move(lengths)}, std::move(accounts),
                      best_matches(open.size()), threads};
    equal_match_log equals;
    if (alternatives != nullptr) batch.best.keep_equal_matches(equals);
    const bool scan = options.how == match_options::method::scan ||
                      (options.how == match_options::method::automatic &&
                       scan_is_cheaper(batch, options.longest_joined_length()));
    if (scan) {
        match_by_scan(batch);
    } else {
        match_by_index(batch, options);
    }
    std::vector<std::size_t> positions(queries.size(), no_match);
    for (std::size_t i = 0; i < open.size(); ++i) positions[open[i]] = batch.best.position(i);
    if (alternatives != nullptr) {
        *alternatives = equals.resolve(batch.best, threads);
        for (equal_alternatives& a : *alternatives) a.query = open[a.query];
    }
    return positions;
}

std::string find_best_match(std::string_view acc, const packed_accounts& correct_accounts) {
    const std::size_t pos = find_best_matches({acc}, correct_accounts).front();
    return pos == no_match ? std::string() : std::string(correct_accounts[pos]);
}

}  // namespace quillmere
