#include "core/check.hpp"

#include <utility>

#include "core/reconcile/classify.hpp"
#include "core/reconcile/leading_zeros.hpp"
#include "core/reconcile/result_rules.hpp"

namespace quillmere {

check_outcome check_lists(const app_state& state, std::size_t threads) {
    check_outcome outcome;
    check_details details;
    outcome.rows = check_accounts(state.database_accounts, state.database_set,
                                  state.client_accounts, details, threads);
    outcome.sources = find_check_sources(state, std::move(details));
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

}  // namespace quillmere
