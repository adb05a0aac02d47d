#include "core/free_memory.hpp"

// Any header of the C library says which one it is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillmere {

void give_back_freed_memory_promptly() {
#if defined(__GLIBC__)
    // A threshold that is set stays put: the allocator would otherwise raise it to twice the
    // largest buffer it has given back, up to 64 MB.
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
#endif
}

void release_free_memory() {
#if defined(__GLIBC__)
    // Every arena, not just the top of the main heap: the threads freed into arenas of their own.
    malloc_trim(0);
#endif
}

}  // namespace quillmere
