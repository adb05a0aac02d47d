#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/account_positions.hpp"

namespace quillmere {

// Cleans raw values one at a time and keeps each distinct non-empty account once, in the
// order of first occurrence. Readers feed it as they go, so no list of raw values is built.
// Cleaned values wait in a small batch whose hash-table slots are prefetched: with a million
// accounts nearly every probe would otherwise wait for main memory.
class account_deduplicator {
  public:
    // Room for `expected` accounts, so that a large list is not copied while it grows.
    void reserve(std::size_t expected);
    void add(std::optional<std::string_view> raw);
    // The accounts, without the unused room of an over-generous reserve.
    std::vector<std::string> take_accounts();

  private:
    struct pending_account {
        std::string text;
        std::uint32_t hash = 0;
    };
    void flush();

    std::vector<std::string> accounts_;
    account_positions seen_;
    std::array<pending_account, 16> batch_;
    std::size_t batch_size_ = 0;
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
