#pragma once

#include <cstddef>

namespace quillmere {

// Asks the system to back [data, data + bytes) with large pages when it is first written, where
// the system can (Linux's transparent huge pages); elsewhere this does nothing. For the large
// buffers of a check, which are written soon after they are allocated: on the machine we
// measure on, faulting in memory 4 KB at a time costs about 16 microseconds a page and took a
// third of a million-account check.
void advise_huge_pages(void* data, std::size_t bytes);

}  // namespace quillmere
