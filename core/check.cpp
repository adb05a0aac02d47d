#include "core/check.hpp"

#include <span>
#include <utility>

#include "core/reconcile/classify.hpp"
#include "core/reconcile/leading_zeros.hpp"
#include "core/reconcile/result_rules.hpp"
#include "core/support/parallel.hpp"
#include "core/support/work_progress.hpp"

namespace quillmere {

check_outcome check_lists(const app_state& state, std::size_t threads) {
    check_outcome outcome;
    check_details details;
    // The shares of the whole that the steps take on lists of millions, roughly.
    {
        const progress_part rows(0, 0.85);
        outcome.rows = check_accounts(state.database_accounts, state.database_set,
                                      state.client_accounts, details, threads);
    }
    {
        const progress_part sources(0.85, 0.95);
        outcome.sources = find_check_sources(state, std::move(details));
    }
    const progress_part zero_twins(0.95, 1);
    for (const zero_twin& twin :
         find_zero_twins(state.database_accounts, state.database_set, outcome.rows)) {
        outcome.sources.zero_twin_ids.push_back(twin.id);
        outcome.sources.zero_twin_texts.push_back(state.database_accounts[twin.position]);
    }
    return outcome;
}

void run_check(app_state& state, std::size_t threads) {
    check_outcome outcome = check_lists(state, threads);
    set_check_rows(state, std::move(outcome.rows), std::move(outcome.sources));
}

std::string summary_text(const app_state& state) {
    return summary_text(state.database_accounts.size(), state.client_accounts.size(),
                        *state.all_rows);
}

check_sources find_check_sources(const app_state& state, check_details details) {
    check_sources sources;
    sources.client_origins = state.client_origins;
    // The alternatives' texts, not their positions: the database list may be replaced while the
    // rows stay. The positions of the rows' own accounts lead to their lines, which are kept.
    // A large check has a million rows with alternatives, whose texts are read from anywhere in
    // the database list: their sizes are found and their texts copied on every core.
    const alternatives_list& found = details.alternatives;
    sources.alternatives.resize(found.size());
    std::uint32_t listed = 0;
    for (std::size_t a = 0; a < found.size(); ++a) {
        sources.alternatives[a] = {found[a].query, found[a].count, listed,
                                   static_cast<std::uint32_t>(found[a].listed())};
        listed += static_cast<std::uint32_t>(found[a].listed());
    }
    const std::size_t threads = worker_count(0);
    std::vector<std::uint32_t> sizes(listed);
    for_slices(found.size(), threads, 4096, [&](std::size_t begin, std::size_t end) {
        for (std::size_t a = begin; a < end; ++a) {
            for (std::size_t i = 0; i < found[a].listed(); ++i) {
                sizes[sources.alternatives[a].first + i] = static_cast<std::uint32_t>(
                    state.database_accounts[found[a].positions[i]].size());
            }
        }
    });
    std::vector<std::uint32_t> ends =
        packed_accounts::ends_of(sizes.size(), [&](std::size_t i) { return sizes[i]; });
    sizes.clear();
    sizes.shrink_to_fit();
    sources.alternative_texts.assign_room(std::move(ends));
    char* texts = sources.alternative_texts.text_data();
    const std::span<const std::uint32_t> text_ends = sources.alternative_texts.ends();
    for_slices(found.size(), threads, 4096, [&](std::size_t begin, std::size_t end) {
        for (std::size_t a = begin; a < end; ++a) {
            for (std::size_t i = 0; i < found[a].listed(); ++i) {
                const std::size_t at = sources.alternatives[a].first + i;
                const std::string_view text = state.database_accounts[found[a].positions[i]];
                std::copy(text.begin(), text.end(), texts + (at == 0 ? 0 : text_ends[at - 1]));
            }
        }
    });
    if (state.database_origins->first_lines.empty()) return sources;
    sources.database_origins = state.database_origins;
    sources.database_positions = std::move(details.database_positions);
    return sources;
}

}  // namespace quillmere
