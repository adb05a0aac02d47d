#pragma once

#include <cstddef>

namespace quillmere {

// Asks the system to back a large, freshly allocated and not yet touched buffer with huge
// pages where it can. A million-account list touches some 60 MB in a few hundred
// milliseconds, and on virtual machines the page faults of 4 KB pages cost as much as the
// work itself. Only advice: nothing changes where it is not supported.
void advise_huge_pages(const void* data, std::size_t bytes);

// Asks the system for the memory of a freshly allocated, untouched part of a buffer now, zeroed,
// instead of page by page as it is first written. Asked for on many threads, each over a part
// of its own, the zeroing is shared among them. Nothing happens where it is not supported.
void populate_pages(const void* data, std::size_t bytes);

}  // namespace quillmere
