#include "core/support/free_memory.hpp"

#include <malloc.h>

namespace quillmere {

void give_back_freed_memory_promptly() {
    // A threshold that is set stays put: the allocator would otherwise raise it to twice the
    // largest buffer it has given back, up to 64 MB.
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
}

void release_free_memory() {
    // Every arena, not just the top of the main heap: the threads freed into arenas of their own.
    malloc_trim(0);
}

}  // namespace quillmere
