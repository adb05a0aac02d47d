#include "core/huge_pages.hpp"

#include <algorithm>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "core/reconcile/parallel.hpp"

namespace quillmere {

void advise_huge_pages([[maybe_unused]] const void* data, [[maybe_unused]] std::size_t bytes) {
#ifdef __linux__
    constexpr std::uintptr_t huge_page = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + huge_page - 1) & ~(huge_page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(huge_page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

void fault_in_pages(void* data, std::size_t bytes) {
    constexpr std::size_t page = 4096;
    constexpr std::size_t large = std::size_t{8} << 20;
    if (bytes < large) return;
    auto* bytes_of = static_cast<volatile unsigned char*>(data);
    const std::size_t pages = (bytes + page - 1) / page;
    for_slices(pages, worker_count(0), large / page, [&](std::size_t begin, std::size_t end) {
        for (std::size_t p = begin; p < end; ++p) bytes_of[p * page] = 0;
    });
}

void page_frontier::reach(void* data, std::size_t used, std::size_t next, std::size_t capacity) {
    constexpr std::size_t ahead = std::size_t{8} << 20;
    if (data != data_) {
        data_ = data;
        touched_ = used;
    }
    if (used + next <= touched_) return;
    const std::size_t from = std::max(touched_, used);
    const std::size_t to = std::min(capacity, used + next + ahead);
    if (to > from) fault_in_pages(static_cast<char*>(data) + from, to - from);
    touched_ = std::max(to, used + next);
}

}  // namespace quillmere
