#include "core/accounts/deduplicate.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillmere {
namespace {

using ::testing::ElementsAre;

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

}  // namespace
}  // namespace quillmere
