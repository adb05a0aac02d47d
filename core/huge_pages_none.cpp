#include "core/huge_pages.hpp"

namespace quillmere {

// Nothing to ask for: Windows, for one, gives large pages only to a program its administrator
// has granted the right to lock memory.
void advise_huge_pages(const void*, std::size_t) {}

}  // namespace quillmere
