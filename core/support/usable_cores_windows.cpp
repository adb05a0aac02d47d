#include "core/support/parallel.hpp"

#include <windows.h>

#include <bit>
#include <cstdint>

namespace quillmere {

std::size_t usable_cores() {
    // A process pinned to some processors (a job object, start /affinity) runs no faster with a
    // thread for every processor of the machine: the threads only take turns, and work cut into
    // equal slices waits for the slowest.
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 && process != 0) {
        return static_cast<std::size_t>(std::popcount(static_cast<std::uint64_t>(process)));
    }
    return std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
}

}  // namespace quillmere
