#include "core/accounts/deduplicate.hpp"

#include "core/accounts/normalize_account.hpp"

namespace quillmere {

void account_deduplicator::add(std::optional<std::string_view> raw) {
    std::string account = normalize_account(raw);
    if (account.empty() || seen_.contains(accounts_, account)) return;
    accounts_.push_back(std::move(account));
    seen_.insert(accounts_, accounts_.size() - 1);
}

}  // namespace quillmere
