#include "core/app_state.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "tests/support/state_checks.hpp"

// Allocation in this test program can be made to fail once, at a chosen allocation, so that
// running out of memory is tried at every step of an operation without exhausting anything.
namespace {
std::atomic<long> allocations_before_failure{-1};  // negative: never fail
}  // namespace

void* operator new(std::size_t size) {
    if (allocations_before_failure.load(std::memory_order_relaxed) >= 0 &&
        allocations_before_failure.fetch_sub(1, std::memory_order_relaxed) == 0) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
// GCC takes the replacement's own free() for a mismatch with operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
#pragma GCC diagnostic pop
void operator delete(void* memory, std::size_t) noexcept { ::operator delete(memory); }
// The form that cannot throw (std::stable_sort's buffer) takes its memory where the delete above
// gives it back; the sanitizer's own would call that a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* memory, const std::nothrow_t&) noexcept { ::operator delete(memory); }

namespace quillmere {
namespace {

using ::testing::ElementsAre;
using testing::in_database_set;

// A list as a reader gives it, but without the set a reader builds: the state builds its own.
account_list list_of(std::size_t raw_count, std::initializer_list<std::string_view> accounts) {
    account_list list;
    list.raw_count = raw_count;
    static_cast<packed_accounts&>(list.accounts) = packed_accounts(accounts);
    return list;
}

TEST(set_database_list, running_out_of_memory_leaves_the_state_as_it_was) {
    app_state state;
    set_database_list(state, list_of(3, {"A1", "B1"}));
    std::size_t failures = 0;
    for (long fail_at = 0;; ++fail_at) {
        account_list next = list_of(5, {"C1", "D1", "E1"});
        allocations_before_failure = fail_at;
        try {
            set_database_list(state, std::move(next));
            allocations_before_failure = -1;
            break;
        } catch (const std::bad_alloc&) {
            allocations_before_failure = -1;
            ++failures;
        }
        EXPECT_THAT(state.database_accounts, ElementsAre("A1", "B1"));
        EXPECT_EQ(state.database_raw_count, 3u);
        EXPECT_TRUE(in_database_set(state, "B1"));
        EXPECT_FALSE(in_database_set(state, "C1"));
    }
    EXPECT_GT(failures, 0u);
    EXPECT_THAT(state.database_accounts, ElementsAre("C1", "D1", "E1"));
    EXPECT_EQ(state.database_raw_count, 5u);
    EXPECT_TRUE(in_database_set(state, "E1"));
    EXPECT_FALSE(in_database_set(state, "A1"));
}

}  // namespace
}  // namespace quillmere
