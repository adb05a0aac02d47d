#include "core/accounts/deduplicate.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "core/accounts/load_error.hpp"

namespace quillmere {
namespace {

using ::testing::ElementsAre;

// The distinct cleaned accounts of `items` (texts, or std::optional texts where absent values
// occur), in first-seen order, as a reader feeds them.
template <std::ranges::input_range Items>
distinct_accounts deduplicate_keep_order(Items&& items) {
    account_deduplicator dedup;
    for (auto&& item : items) dedup.add(std::optional<std::string_view>(item));
    return dedup.take_accounts();
}

TEST(deduplicate_keep_order, keeps_first_occurrence_of_each_cleaned_account) {
    const std::vector<std::string> items{"A1", " A1 ", "a1", "", "A1."};
    EXPECT_THAT(deduplicate_keep_order(items), ElementsAre("A1", "a1"));
}

TEST(deduplicate_keep_order, drops_absent_values) {
    const std::vector<std::optional<std::string>> items{std::nullopt, "B", std::nullopt, "'B'"};
    EXPECT_THAT(deduplicate_keep_order(items), ElementsAre("B"));
}

TEST(deduplicate_keep_order, many_accounts_survive_table_growth) {
    std::vector<std::string> items;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 5000; ++i) items.push_back(std::to_string(i));
    }
    const auto accounts = deduplicate_keep_order(items);
    ASSERT_EQ(accounts.size(), 5000u);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(accounts[i], std::to_string(i));
}

TEST(account_deduplicator, the_cleaned_text_of_a_list_is_bounded) {
    account_deduplicator dedup;
    dedup.limit_text(20);
    const auto add_all = [&] {
        // duplicates and blanks cost nothing; the third distinct account passes 20 bytes
        for (const char* raw : {"1234567", "1234567", " ", "2345678", "", "3456789"})
            dedup.add(raw);
        dedup.take_accounts();
    };
    EXPECT_THROW(add_all(), list_limit_error);
}

// Many short distinct accounts take several times their file beside their text; a reader bounds
// that memory, and the message says how far it got.
TEST(account_deduplicator, the_memory_of_a_list_is_bounded) {
    account_deduplicator dedup;
    dedup.limit_memory(64 << 10);
    try {
        for (int i = 0; i < 100000; ++i) dedup.add(std::to_string(i % 50000));
        FAIL() << "no limit";
    } catch (const list_limit_error& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("中不同的账号太多（读到第 ", 0), 0u) << message;
        EXPECT_NE(message.find("读取所需的内存将超过文件大小的 3 倍，无法导入"), std::string::npos)
            << message;
    }
}

}  // namespace
}  // namespace quillmere
