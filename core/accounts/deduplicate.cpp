#include "core/accounts/deduplicate.hpp"

#include <algorithm>
#include <iterator>

#include "core/accounts/load_error.hpp"
#include "core/accounts/normalize_account.hpp"
#include "core/huge_pages.hpp"

namespace quillmere {
namespace {

// The batch keeps its strings' buffers for the next accounts, but not those of long ones
// (a cell can clean to a megabyte), which go on at once.
constexpr std::size_t long_account_bytes = 4096;

}  // namespace

void account_deduplicator::expect(std::size_t most) {
    most_accounts_ = most;
    reserve(std::min(most, max_accounts_reserved_ahead));
}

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
    ++records_;
    if (!raw) return;
    pending_account& next = batch_[batch_size_];
    // Nearly every account is plain ASCII that cleaning only trims: it needs no string of its own.
    if (const auto clean = cleaned_without_copy(*raw);
        clean && raw->size() <= max_account_code_points) {
        next.text.assign(*clean);
    } else if (auto cleaned = normalize_account_within(*raw, max_account_code_points)) {
        next.text = std::move(*cleaned);
    } else {
        throw list_limit_error("第 " + std::to_string(records_) + " 条记录太长（超过 " +
                               std::to_string(max_account_code_points) +
                               " 个字符），不像是账号，无法导入");
    }
    if (next.text.empty()) return;
    next.hash = account_positions::hash(next.text);
    seen_.prefetch(next.hash);
    if (++batch_size_ == batch_.size() || next.text.size() > long_account_bytes) flush();
}

void account_deduplicator::flush() {
    // Grow the list ourselves, so that a list whose length nobody knew in advance gets large
    // pages too.
    const std::size_t needed = accounts_.size() + batch_size_;
    if (needed > accounts_.capacity()) {
        std::size_t larger = std::max<std::size_t>(1024, 2 * accounts_.capacity());
        if (most_accounts_ && *most_accounts_ >= needed) larger = std::min(larger, *most_accounts_);
        reserve(std::max(larger, needed));
    }
    for (std::size_t i = 0; i < batch_size_; ++i) {
        std::string& text = batch_[i].text;
        const bool added = seen_.append_if_absent(accounts_, text, batch_[i].hash);
        if (text.capacity() > long_account_bytes) std::string().swap(text);
        if (!added) continue;
        text_bytes_ += accounts_.back().size();
        if (text_bytes_ > max_text_bytes_) {
            throw list_limit_error("中的账号清洗后总长超过 " +
                                   std::to_string(max_text_bytes_ >> 20) +
                                   " MB，不像是账号名单，无法导入");
        }
    }
    batch_size_ = 0;
}

}  // namespace quillmere
