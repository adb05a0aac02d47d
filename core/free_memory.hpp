#pragma once

namespace quillmere {

// Gives back to the system the memory that the program has freed but its allocator still
// holds, where the allocator allows it. A large check frees some hundreds of megabytes of small
// buffers (a few per thread) that the allocator keeps for later: without this they would still
// count when the rows come, the largest thing a check makes. Only advice: nothing changes
// where it is not supported.
void release_free_memory();

}  // namespace quillmere
