#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace quillmere {

// The number of threads to use: `requested`, or one per core when it is 0.
inline std::size_t worker_count(std::size_t requested) {
    if (requested != 0) return requested;
    return std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
}

// Runs work(worker) once for each worker in [0, workers), the first on the calling thread.
template <class Work>
void run_workers(std::size_t workers, Work work) {
    std::vector<std::jthread> others;
    for (std::size_t w = 1; w < workers; ++w) others.emplace_back([&work, w] { work(w); });
    work(std::size_t{0});
}

// Runs body(begin, end) over [0, count) cut into at most `threads` contiguous slices of at
// least `min_slice` items each. Which thread takes which slice never shows in the result as
// long as body writes only to its own items.
template <class Body>
void for_slices(std::size_t count, std::size_t threads, std::size_t min_slice, Body body) {
    const std::size_t slices =
        std::clamp<std::size_t>(count / std::max<std::size_t>(min_slice, 1), 1, threads);
    const std::size_t slice = (count + slices - 1) / slices;
    run_workers(slices, [&](std::size_t s) {
        const std::size_t begin = std::min(count, s * slice);
        body(begin, std::min(count, begin + slice));
    });
}

}  // namespace quillmere
