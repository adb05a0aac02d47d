#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

#include "core/support/work_progress.hpp"
#include "core/support/worker_scratch.hpp"

namespace quillmere {

// Thrown by the work of a thread whose work was called off (cancel_scope).
struct work_cancelled : std::exception {
    const char* what() const noexcept override { return "已取消"; }
};

namespace parallel_detail {
inline thread_local const std::atomic<bool>* cancelled = nullptr;
}

// While it lives, the work that this thread hands to run_workers, for_slices and for_chunks
// stops soon after `cancelled` is set, by throwing work_cancelled: when each worker starts and
// before each chunk of for_chunks. For work whose result nobody may want any more; what the
// work holds is given back as the exception leaves it.
class cancel_scope {
  public:
    explicit cancel_scope(const std::atomic<bool>* cancelled) : outer_(parallel_detail::cancelled) {
        parallel_detail::cancelled = cancelled;
    }
    ~cancel_scope() { parallel_detail::cancelled = outer_; }
    cancel_scope(const cancel_scope&) = delete;
    cancel_scope& operator=(const cancel_scope&) = delete;

  private:
    const std::atomic<bool>* outer_;
};

// Throws work_cancelled when the work of this thread has been called off.
inline void stop_if_cancelled() {
    const std::atomic<bool>* cancelled = parallel_detail::cancelled;
    if (cancelled != nullptr && cancelled->load(std::memory_order_relaxed)) throw work_cancelled();
}

// How many processors this process may run on: those of its affinity mask, at least one.
std::size_t usable_cores();

// The number of threads to use: `requested`, or one per usable core when it is 0.
inline std::size_t worker_count(std::size_t requested) {
    return requested != 0 ? requested : usable_cores();
}

// Called by every worker of run_workers with its index before its work. The programs link the
// version that does nothing (worker_start.cpp); the tests link one through which a test makes a
// chosen worker throw without exhausting memory (tests/support/worker_fault.cpp), so the seam
// is never part of a program.
void worker_starting(std::size_t worker);

// Runs work(worker) once for each worker in [0, workers), the first on the calling thread, each
// with scratch room of its own (worker_scratch).
// An exception thrown by any worker (out of memory, an ICU failure) must not reach
// std::terminate: each worker keeps its own, and once every worker has stopped the first one
// is rethrown on the calling thread.
template <class Work>
void run_workers(std::size_t workers, Work work) {
    std::vector<std::exception_ptr> failures(std::max<std::size_t>(workers, 1));
    const std::atomic<bool>* cancelled = parallel_detail::cancelled;
    auto guarded = [&failures, &work, cancelled](std::size_t w) {
        try {
            const cancel_scope inherited(cancelled);
            const scratch_scope scratch;
            stop_if_cancelled();
            worker_starting(w);
            work(w);
        } catch (...) {
            failures[w] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> others;
        others.reserve(workers);
        // A thread that cannot be started throws here; the ones already running are joined
        // by the vector's destructor before the exception leaves.
        for (std::size_t w = 1; w < workers; ++w) others.emplace_back(guarded, w);
        guarded(std::size_t{0});
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

// Runs body(slice, begin, end) over [0, count) cut into at most `threads` contiguous slices of
// at least `min_slice` items each, numbered from 0 in order, and returns how many there are.
// Which thread takes which slice never shows in the result as long as body writes only to its
// own items, or to what its slice number names.
template <class Body>
std::size_t for_numbered_slices(std::size_t count, std::size_t threads, std::size_t min_slice,
                                Body body) {
    const std::size_t slices =
        std::clamp<std::size_t>(count / std::max<std::size_t>(min_slice, 1), 1, threads);
    const std::size_t slice = (count + slices - 1) / slices;
    run_workers(slices, [&](std::size_t s) {
        const std::size_t begin = std::min(count, s * slice);
        body(s, begin, std::min(count, begin + slice));
    });
    return slices;
}

// The same, for a body(begin, end) that needs no number.
template <class Body>
void for_slices(std::size_t count, std::size_t threads, std::size_t min_slice, Body body) {
    for_numbered_slices(count, threads, min_slice,
                        [&](std::size_t, std::size_t begin, std::size_t end) { body(begin, end); });
}

// Runs body(begin, end) over [0, count) in chunks of `chunk` items, handed to at most `threads`
// workers as each becomes free: for work whose cost varies from item to item. As with
// for_slices, which worker takes which chunk never shows as long as body writes only to its
// own items. The items done are reported as the calling thread's progress (work_progress.hpp).
template <class Body>
void for_chunks(std::size_t count, std::size_t threads, std::size_t chunk, Body body) {
    chunk = std::max<std::size_t>(chunk, 1);
    std::atomic<std::size_t> next{0};
    const progress_reporter progress;
    std::atomic<std::size_t> done{0};
    run_workers(std::clamp<std::size_t>((count + chunk - 1) / chunk, 1, threads), [&](std::size_t) {
        for (;;) {
            stop_if_cancelled();
            const std::size_t begin = next.fetch_add(chunk);
            if (begin >= count) return;
            const std::size_t end = std::min(count, begin + chunk);
            body(begin, end);
            if (progress) progress.report(done.fetch_add(end - begin) + (end - begin), count);
        }
    });
}

}  // namespace quillmere
