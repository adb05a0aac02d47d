#include "core/check.hpp"

#include <utility>

#include "core/reconcile/classify.hpp"
#include "core/reconcile/leading_zeros.hpp"
#include "core/reconcile/result_rules.hpp"
#include "core/support/work_progress.hpp"

namespace quillmere {

check_outcome check_lists(const app_state& state, std::size_t threads) {
    check_outcome outcome;
    check_details details;
    // The shares of the whole that the steps take on lists of millions, roughly.
    {
        const progress_part rows(0, 0.85);
        outcome.rows = check_accounts(state.database_accounts, state.database_set,
                                      state.client_accounts, threads, &details);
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
    sources.alternatives.reserve(details.alternatives.size());
    for (const equal_alternatives& found : details.alternatives) {
        sources.alternatives.push_back(
            {found.query, found.count, static_cast<std::uint32_t>(sources.alternative_texts.size()),
             static_cast<std::uint32_t>(found.listed())});
        for (std::size_t i = 0; i < found.listed(); ++i) {
            sources.alternative_texts.push_back(state.database_accounts[found.positions[i]]);
        }
    }
    if (state.database_origins->first_lines.empty()) return sources;
    sources.database_origins = state.database_origins;
    sources.database_positions = std::move(details.database_positions);
    return sources;
}

}  // namespace quillmere
