#pragma once

#include <atomic>
#include <cstdint>

namespace quillmere {

// Takes the sum of reads made only to bring memory into the cache ahead of its use, so that
// the compiler keeps them.
inline void keep_reads(std::uint64_t sum) {
    static std::atomic<std::uint64_t> sink{0};
    sink.store(sum, std::memory_order_relaxed);
}

}  // namespace quillmere
