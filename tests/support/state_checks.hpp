#pragma once

#include <string_view>

#include "core/app_state.hpp"

// What tests ask of the program state.
namespace quillmere::testing {

// Whether `account` is in the database set of `state`, as a check looks it up.
inline bool in_database_set(const app_state& state, std::string_view account) {
    return state.database_set.contains(state.database_accounts, account);
}

}  // namespace quillmere::testing
