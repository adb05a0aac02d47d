#include "core/support/free_memory.hpp"

namespace quillmere {

// Nothing to tell: the C runtime of Windows, for one, has no such settings.
void give_back_freed_memory_promptly() {}

void release_free_memory() {}

}  // namespace quillmere
