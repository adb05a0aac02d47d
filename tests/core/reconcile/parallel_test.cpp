#include "core/reconcile/parallel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <vector>

#include "tests/support/worker_fault.hpp"

namespace quillmere {
namespace {

TEST(run_workers, a_worker_that_throws_is_rethrown_after_all_have_stopped) {
    for (std::size_t thrower : {0u, 1u, 3u}) {
        std::vector<std::atomic<bool>> finished(4);
        EXPECT_THROW(run_workers(4,
                                 [&](std::size_t w) {
                                     if (w == thrower) throw std::runtime_error("worker failed");
                                     finished[w] = true;
                                 }),
                     std::runtime_error);
        for (std::size_t w = 0; w < 4; ++w) EXPECT_EQ(finished[w].load(), w != thrower);
    }
}

TEST(run_workers, the_test_seam_makes_a_chosen_worker_throw) {
    worker_fault_for_tests = [](std::size_t w) {
        if (w == 1) throw std::bad_alloc();
    };
    std::atomic<int> done{0};
    EXPECT_THROW(for_slices(1000, 2, 1, [&](std::size_t, std::size_t) { ++done; }), std::bad_alloc);
    worker_fault_for_tests = nullptr;
    EXPECT_EQ(done.load(), 1);
    for_slices(1000, 2, 1, [&](std::size_t, std::size_t) { ++done; });
    EXPECT_EQ(done.load(), 3);
}

}  // namespace
}  // namespace quillmere
