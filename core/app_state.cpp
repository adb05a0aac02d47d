#include "core/app_state.hpp"

namespace quillmere {

void set_correct_list(app_state& state, account_list list) {
    state.correct_raw_count = list.raw_count;
    state.correct_accounts = std::move(list.accounts);
    state.correct_set.rebuild(state.correct_accounts);
}

void set_client_list(app_state& state, account_list list) {
    state.client_raw_count = list.raw_count;
    state.client_accounts = std::move(list.accounts);
}

bool in_correct_set(const app_state& state, std::string_view account) {
    return state.correct_set.contains(state.correct_accounts, account);
}

}  // namespace quillmere
