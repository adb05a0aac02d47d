/*
 * Has Windows validate each heap of the process and answers false at the first that fails.
 */
#include <windows.h>

#include <vector>

#include "tests/support/heap_check.hpp"

namespace quillmere::test {

std::optional<bool> heap_is_intact() {
    // The 16 spare slots leave room for heaps created between the two calls.
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    for (HANDLE heap : heaps) {
        if (!HeapValidate(heap, 0, nullptr)) return false;
    }
    return true;
}

}  // namespace quillmere::test
