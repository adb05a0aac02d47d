#include "core/free_memory.hpp"

// Any header of the C library says which one it is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillmere {

void release_free_memory() {
#if defined(__GLIBC__)
    // Every arena, not just the top of the main heap: the threads freed into arenas of their own.
    malloc_trim(0);
#endif
}

}  // namespace quillmere
