#include "core/reconcile/match/nearest_match.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "core/accounts/utf8.hpp"
#include "core/reconcile/match/join_keys.hpp"
#include "core/reconcile/match/match_batch.hpp"
#include "core/support/engine_error.hpp"
#include "core/support/parallel.hpp"
#include "core/support/worker_scratch.hpp"

namespace quillmere {
namespace {

// Rough costs in nanoseconds on one core: measuring a candidate with the bounded distance,
// and hashing and placing one key of an index. An index holds a dozen keys per account at
// most, or the deletion neighbourhood where that is smaller.
constexpr std::size_t measure_cost = 20;
constexpr std::size_t key_cost = 8;
constexpr std::size_t most_keys = 12;

// Whether scanning the database once per query costs less than indexing it: true for a
// handful of queries, such as a single account's.
bool scan_is_cheaper(const match_batch& batch) {
    // Every query scans every account at least, and an index costs at most most_keys keys per
    // account: past that many queries, the scan never wins, and ten million accounts need not
    // be weighed to know it.
    if (batch.queries.size() > key_cost * most_keys) return false;
    std::unordered_map<std::uint32_t, std::size_t> accounts_of_length;
    std::size_t index_cost = 0;
    for (std::uint32_t length : batch.accounts.lengths) {
        ++accounts_of_length[length];
        // An account meets queries up to one code point longer, and their limit.
        const auto distance = static_cast<unsigned>(match_limit(window_around(length).longest));
        index_cost += key_cost * std::min(typical_join_keys(length, distance), most_keys);
    }
    std::size_t scan_cost = 0;
    for (std::uint32_t length : batch.queries.lengths) {
        std::size_t in_window = 0;
        const length_window window = window_around(length);
        for (std::size_t l = window.shortest; l <= window.longest; ++l) {
            const auto it = accounts_of_length.find(static_cast<std::uint32_t>(l));
            if (it != accounts_of_length.end()) in_window += it->second;
        }
        scan_cost += batch.accounts.size() + measure_cost * in_window;
        if (scan_cost > index_cost) return false;
    }
    return true;
}

// The lengths that the database accounts have, each once, found on `threads` threads.
class length_set {
  public:
    length_set(const std::vector<std::uint32_t>& lengths, std::size_t threads) {
        std::vector<std::vector<std::uint32_t>> long_ones(threads);
        std::vector<std::vector<char>> short_ones(threads);
        const std::size_t slices =
            for_numbered_slices(lengths.size(), threads, std::size_t{1} << 16,
                                [&](std::size_t slice, std::size_t begin, std::size_t end) {
                                    std::vector<char>& seen = short_ones[slice];
                                    seen.assign(short_.size(), 0);
                                    for (std::size_t i = begin; i < end; ++i) {
                                        if (lengths[i] < seen.size()) {
                                            seen[lengths[i]] = 1;
                                        } else {
                                            long_ones[slice].push_back(lengths[i]);
                                        }
                                    }
                                });
        for (std::size_t slice = 0; slice < slices; ++slice) {
            for (std::size_t l = 0; l < short_.size(); ++l) {
                if (short_ones[slice][l]) short_[l] = true;
            }
            long_.insert(long_.end(), long_ones[slice].begin(), long_ones[slice].end());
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
                                           const packed_accounts& database_accounts,
                                           const match_options& options,
                                           alternatives_list* alternatives) {
    if (database_accounts.size() >= UINT32_MAX) throw engine_error(engine_fault::database_too_long);
    if (queries.size() >= UINT32_MAX) throw engine_error(engine_fault::client_too_long);
    // The search's planning looks up candidates on this thread too: its buffers go with the
    // search, whichever thread asks for it.
    const scratch_scope scratch;
    const std::size_t threads = worker_count(options.threads);
    account_texts accounts{database_accounts, measure_lengths(database_accounts, threads)};
    copy_into_slots(accounts, threads);

    // A query that no database account comes within one code point of has no match: measuring
    // its length is all it costs, whatever else it is. The others are packed side by side, in
    // order: they are looked up at random, and share cache lines so. Each slice of the queries
    // finds its open ones apart, and their texts are copied into room of their size.
    const length_set database_lengths(accounts.lengths, threads);
    struct open_slice {
        std::vector<std::uint32_t> queries, lengths;
    };
    std::vector<open_slice> found(threads);
    const std::size_t slices = for_numbered_slices(
        queries.size(), threads, std::size_t{1} << 14,
        [&](std::size_t slice, std::size_t begin, std::size_t end) {
            open_slice& here = found[slice];
            for (std::size_t q = begin; q < end; ++q) {
                const auto length = static_cast<std::uint32_t>(
                    std::min<std::size_t>(utf8::length(queries[q]), UINT32_MAX));
                if (length == 0 || !database_lengths.any_in(window_around(length))) continue;
                here.queries.push_back(static_cast<std::uint32_t>(q));
                here.lengths.push_back(length);
            }
        });
    std::vector<std::uint32_t> open, lengths;
    for (std::size_t slice = 0; slice < slices; ++slice) {
        open.insert(open.end(), found[slice].queries.begin(), found[slice].queries.end());
        lengths.insert(lengths.end(), found[slice].lengths.begin(), found[slice].lengths.end());
    }
    found.clear();
    packed_accounts open_queries;
    open_queries.assign_room(packed_accounts::ends_of(
        open.size(), [&](std::size_t i) { return queries[open[i]].size(); }));
    char* texts = open_queries.text_data();
    for_slices(open.size(), threads, std::size_t{1} << 14, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const std::string_view text = queries[open[i]];
            std::copy(text.begin(), text.end(), texts + (i == 0 ? 0 : open_queries.ends()[i - 1]));
        }
    });

    match_batch batch{account_texts{open_queries, std::move(lengths)}, std::move(accounts),
                      best_matches(open.size()), threads};
    // Its stripes are many: made only when the alternatives are asked for.
    std::optional<equal_match_log> equals;
    if (alternatives != nullptr) batch.best.keep_equal_matches(equals.emplace());
    const bool scan = options.how == match_options::method::scan ||
                      (options.how == match_options::method::automatic && scan_is_cheaper(batch));
    if (scan) {
        match_by_scan(batch);
    } else {
        match_by_index(batch, options);
    }
    std::vector<std::size_t> positions(queries.size(), no_match);
    for (std::size_t i = 0; i < open.size(); ++i) positions[open[i]] = batch.best.position(i);
    if (alternatives != nullptr) {
        *alternatives = equals->resolve(batch.best, threads);
        for (equal_alternatives& a : *alternatives) a.query = open[a.query];
    }
    return positions;
}

}  // namespace quillmere
