#pragma once

namespace quillmere {

// From now on, has the allocator give back to the system what is freed at the top of its heaps
// once a megabyte is free there, instead of keeping up to 64 MB of it for each thread that ever
// allocated, for later. A large check runs a dozen threads through hundreds of megabytes of
// buffers of a few megabytes each, whose memory would otherwise still count when the rows come,
// the largest thing a check makes. Only advice: nothing changes where it is not supported.
void give_back_freed_memory_promptly();

// Gives back to the system the memory that the program has freed but its allocator still
// holds inside its heaps, where the allocator allows it.
void release_free_memory();

}  // namespace quillmere
