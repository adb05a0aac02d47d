#include "core/accounts/deduplicate.hpp"

#include <algorithm>
#include <iterator>

#include "core/accounts/huge_pages.hpp"
#include "core/accounts/normalize_account.hpp"

namespace quillmere {

void account_deduplicator::reserve(std::size_t expected) {
    if (expected > accounts_.capacity()) {
        // Advised before the accounts move in: the move is what touches the pages.
        std::vector<std::string> larger;
        larger.reserve(expected);
        advise_huge_pages(larger.data(), larger.capacity() * sizeof(std::string));
        larger.insert(larger.end(), std::make_move_iterator(accounts_.begin()),
                      std::make_move_iterator(accounts_.end()));
        accounts_ = std::move(larger);
    }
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
    // Grow the list ourselves, so that a list whose length nobody knew in advance gets large
    // pages too.
    if (accounts_.size() + batch_size_ > accounts_.capacity()) {
        reserve(std::max<std::size_t>(1024, 2 * accounts_.capacity()));
    }
    for (std::size_t i = 0; i < batch_size_; ++i) {
        seen_.append_if_absent(accounts_, batch_[i].text, batch_[i].hash);
    }
    batch_size_ = 0;
}

}  // namespace quillmere
