#include "core/support/parallel.hpp"

#include <sched.h>

namespace quillmere {

std::size_t usable_cores() {
    // A process pinned to some processors (taskset, a container's cpuset) runs no faster with a
    // thread for every processor of the machine: the threads only take turns, and work cut into
    // equal slices waits for the slowest.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<std::size_t>(count);
    }
    return std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
}

}  // namespace quillmere
