#include "core/support/worker_scratch.hpp"

#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <string>
#include <vector>

#include "core/reconcile/classify.hpp"
#include "core/support/parallel.hpp"
#include "tests/support/heap_check.hpp"

namespace quillmere {
namespace {

TEST(worker_scratch, each_worker_keeps_room_of_its_own_through_its_run) {
    constexpr std::size_t workers = 4;
    std::vector<const void*> rooms(workers);
    std::vector<bool> kept(workers);
    std::latch all_hold_theirs(workers);  // rooms compared while they all live
    run_workers(workers, [&](std::size_t w) {
        auto& points = worker_scratch<std::u32string, struct first_use>();
        const auto& other = worker_scratch<std::u32string, struct second_use>();
        points = U"kept";
        kept[w] = &worker_scratch<std::u32string, struct first_use>() == &points &&
                  points == U"kept" && &other != &points && other.empty();
        rooms[w] = &points;
        all_hold_theirs.arrive_and_wait();
    });
    EXPECT_EQ(kept, std::vector<bool>(workers, true));
    EXPECT_EQ(std::set<const void*>(rooms.begin(), rooms.end()).size(), workers);
}

// Lists long enough to be split among the workers, with suspected errors and accounts beyond
// ASCII, so that every buffer a worker keeps between items is used.
std::vector<std::string> accounts(char32_t first, std::size_t count) {
    std::vector<std::string> list;
    for (std::size_t i = 0; i < count; ++i) {
        std::string account = std::to_string(13800000000 + i * 7);
        if (i % 5 == 0) account += i % 2 == 0 ? "张" : "𝟏";
        if (first == U'c' && i % 3 == 0) account[4] = account[4] == '9' ? '0' : '9';
        list.push_back(account);
    }
    return list;
}

TEST(worker_scratch, many_checks_on_many_workers_leave_the_heap_intact) {
    if (!test::heap_is_intact()) {
        GTEST_SKIP() << "no heap check on this system: the sanitizer build watches the heap here";
    }
    const packed_accounts database(accounts(U'd', 12000));
    account_positions set;
    set.rebuild(database);
    const packed_accounts client(accounts(U'c', 12000));
    // Each check starts and ends its workers' threads many times over.
    check_details details;
    for (int round = 0; round < 20; ++round) check_accounts(database, set, client, details, 4);
    EXPECT_EQ(test::heap_is_intact(), true);
}

}  // namespace
}  // namespace quillmere
