#include "core/accounts/deduplicate.hpp"

#include "core/accounts/normalize_account.hpp"

namespace quillmere {

void account_deduplicator::add(std::optional<std::string_view> raw) {
    if (!raw) return;
    if (const auto clean = cleaned_without_copy(*raw)) {
        if (!clean->empty()) seen_.append_if_absent(accounts_, *clean);
        return;
    }
    const std::string account = normalize_account(raw);
    if (!account.empty()) seen_.append_if_absent(accounts_, account);
}

}  // namespace quillmere
