#include "core/support/huge_pages.hpp"

namespace quillmere {

// Nothing to ask for: Windows, for one, gives large pages only to a program its administrator
// has granted the right to lock memory.
void advise_huge_pages(const void*, std::size_t) {}

// The pages come as they are first written.
void populate_pages(const void*, std::size_t) {}

}  // namespace quillmere
