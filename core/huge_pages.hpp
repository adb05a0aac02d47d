#pragma once

#include <cstddef>

namespace quillmere {

// Asks the system to back a large, freshly allocated and not yet touched buffer with huge
// pages where it can. A million-account list touches some 60 MB in a few hundred
// milliseconds, and on virtual machines the page faults of 4 KB pages cost as much as the
// work itself. Only advice: nothing changes where it is not supported.
void advise_huge_pages(const void* data, std::size_t bytes);

}  // namespace quillmere
