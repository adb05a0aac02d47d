#include "core/support/parallel.hpp"

#include <bit>
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#endif

namespace quillmere {

std::size_t usable_cores() {
    // A process pinned to some processors (taskset, a container's cpuset, a job object) runs no
    // faster with a thread for every processor of the machine: the threads only take turns, and
    // work cut into equal slices waits for the slowest.
#if defined(_WIN32)
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 && process != 0) {
        return static_cast<std::size_t>(std::popcount(static_cast<std::uint64_t>(process)));
    }
#elif defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<std::size_t>(count);
    }
#endif
    return std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
}

}  // namespace quillmere
