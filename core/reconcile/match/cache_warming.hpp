#pragma once

#include <cstdint>

namespace quillmere {

// Takes the sum of reads made only to bring memory into the cache ahead of its use, so that
// the compiler keeps them. Each thread stores into a sink of its own: one shared by all threads
// would move its cache line from core to core at every call.
inline void keep_reads(std::uint64_t sum) {
    [[maybe_unused]] thread_local volatile std::uint64_t sink = 0;
    sink = sum;
}

// Asks the processor to fetch `memory` into the cache, where the compiler can. The compiler
// counts a prefetch as no effect at all, and would drop a helper that only fetches ahead as a
// pure function whose result is unused: the empty statement it must keep tells it otherwise.
inline void prefetch(const void* memory) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(memory);
    asm volatile("" : : "r"(memory));
#endif
}

}  // namespace quillmere
