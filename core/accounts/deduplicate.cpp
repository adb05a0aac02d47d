#include "core/accounts/deduplicate.hpp"

#include "core/accounts/huge_pages.hpp"
#include "core/accounts/normalize_account.hpp"

namespace quillmere {

void account_deduplicator::reserve(std::size_t expected) {
    accounts_.reserve(expected);
    advise_huge_pages(accounts_.data(), accounts_.capacity() * sizeof(std::string));
    seen_.reserve(expected);
}

std::vector<std::string> account_deduplicator::take_accounts() {
    flush();
    if (accounts_.capacity() > 2 * accounts_.size() + 1024) accounts_.shrink_to_fit();
    return std::move(accounts_);
}

void account_deduplicator::add(std::optional<std::string_view> raw) {
    if (!raw) return;
    pending_account& next = batch_[batch_size_];
    if (const auto clean = cleaned_without_copy(*raw)) {
        next.text.assign(*clean);
    } else {
        next.text = normalize_account(raw);
    }
    if (next.text.empty()) return;
    next.hash = account_positions::hash(next.text);
    seen_.prefetch(next.hash);
    if (++batch_size_ == batch_.size()) flush();
}

void account_deduplicator::flush() {
    for (std::size_t i = 0; i < batch_size_; ++i) {
        seen_.append_if_absent(accounts_, batch_[i].text, batch_[i].hash);
    }
    batch_size_ = 0;
}

}  // namespace quillmere
