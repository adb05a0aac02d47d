#pragma once

#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/account_positions.hpp"

namespace quillmere {

// Cleans raw values one at a time and keeps each distinct non-empty account once, in the
// order of first occurrence. Readers feed it as they go, so no list of raw values is built.
class account_deduplicator {
  public:
    void add(std::optional<std::string_view> raw);
    const std::vector<std::string>& accounts() const { return accounts_; }
    std::vector<std::string> take_accounts() { return std::move(accounts_); }

  private:
    std::vector<std::string> accounts_;
    account_positions seen_;
};

// The distinct cleaned accounts of `items` (texts, or std::optional texts where absent values
// occur), in first-seen order.
template <std::ranges::input_range Items>
std::vector<std::string> deduplicate_keep_order(Items&& items) {
    account_deduplicator dedup;
    for (auto&& item : items) dedup.add(std::optional<std::string_view>(item));
    return dedup.take_accounts();
}

}  // namespace quillmere
