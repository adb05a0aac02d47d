#include "core/app_state.hpp"

namespace quillmere {

void set_correct_list(app_state& state, account_list list) {
    // The set is built before anything is replaced: running out of memory here keeps the old list.
    account_positions set;
    set.rebuild(list.accounts);
    state.correct_raw_count = list.raw_count;
    state.correct_accounts = std::move(list.accounts);
    state.correct_set = std::move(set);
}

void set_client_list(app_state& state, account_list list) {
    state.client_raw_count = list.raw_count;
    state.client_accounts = std::move(list.accounts);
}

bool in_correct_set(const app_state& state, std::string_view account) {
    return state.correct_set.contains(state.correct_accounts, account);
}

}  // namespace quillmere
