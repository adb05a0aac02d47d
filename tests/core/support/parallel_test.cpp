#include "core/support/parallel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/worker_fault.hpp"

#ifdef __linux__
#include <sched.h>
#endif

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

TEST(cancel_scope, called_off_work_stops_at_the_next_worker_or_chunk_and_workers_inherit_it) {
    std::atomic<bool> cancelled{false};
    const cancel_scope scope(&cancelled);
    std::atomic<int> chunks{0};
    EXPECT_THROW(for_chunks(100, 2, 1,
                            [&](std::size_t, std::size_t) {
                                // Set from a worker: the others see it before their next chunk.
                                if (++chunks == 10) cancelled = true;
                            }),
                 work_cancelled);
    EXPECT_LT(chunks.load(), 100);

    std::atomic<int> ran{0};
    EXPECT_THROW(run_workers(3, [&](std::size_t) { ++ran; }), work_cancelled);
    EXPECT_EQ(ran.load(), 0);

    cancelled = false;
    for_slices(1000, 2, 1, [&](std::size_t, std::size_t) { ++ran; });
    EXPECT_EQ(ran.load(), 2);
}

TEST(cancel_scope, work_outside_one_is_never_called_off) {
    std::atomic<bool> cancelled{true};
    { const cancel_scope scope(&cancelled); }
    std::atomic<int> ran{0};
    for_chunks(10, 2, 1, [&](std::size_t, std::size_t) { ++ran; });
    EXPECT_EQ(ran.load(), 10);
}

// The fractions a piece of work reported, from whichever threads.
struct fractions_heard final : work_progress {
    std::mutex mutex;
    std::vector<double> heard;
    void advanced(double fraction) override {
        const std::lock_guard lock(mutex);
        heard.push_back(fraction);
    }
};

// Each chunk done is told as the share of its caller's part, whichever worker did it; without a
// receiver nobody is told.
TEST(work_progress, a_loop_of_chunks_tells_how_far_it_is_within_its_callers_part) {
    fractions_heard progress;
    {
        const work_progress_scope scope(&progress);
        const progress_part second_half(0.5, 1);
        for_chunks(1000, 4, 10, [](std::size_t, std::size_t) {});
    }
    std::sort(progress.heard.begin(), progress.heard.end());
    ASSERT_EQ(progress.heard.size(), 101u);  // the part's start, then each chunk
    EXPECT_EQ(progress.heard.front(), 0.5);
    EXPECT_EQ(progress.heard[1], 0.505);
    EXPECT_EQ(progress.heard.back(), 1.0);
    EXPECT_EQ(std::adjacent_find(progress.heard.begin(), progress.heard.end()),
              progress.heard.end())
        << "each chunk counted once";

    for_chunks(1000, 4, 10, [](std::size_t, std::size_t) {});
    EXPECT_EQ(progress.heard.size(), 101u);
}

#ifdef __linux__
TEST(worker_count, one_thread_per_processor_the_process_may_run_on) {
    // On a thread of its own, which the mask then binds alone.
    std::thread([] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        EXPECT_EQ(usable_cores(), 1u);
        EXPECT_EQ(worker_count(0), 1u);
        EXPECT_EQ(worker_count(3), 3u);
    }).join();
}
#endif

}  // namespace
}  // namespace quillmere
