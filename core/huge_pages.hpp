#pragma once

#include <cstddef>

namespace quillmere {

// Asks the system to back a large, freshly allocated and not yet touched buffer with huge
// pages where it can. A million-account list touches some 60 MB in a few hundred
// milliseconds, and on virtual machines the page faults of 4 KB pages cost as much as the
// work itself. Only advice: nothing changes where it is not supported.
void advise_huge_pages(const void* data, std::size_t bytes);

// Has every usable core touch a share of the pages of a freshly allocated, large buffer, which
// the program is about to fill: the system zeroes a page when it is first touched, and on a
// virtual machine that costs about a second a gigabyte, on whichever core touches it. Small
// buffers are left to be touched as they are filled.
void fault_in_pages(void* data, std::size_t bytes);

// The same for a buffer filled a little at a time: its room is touched ahead of where it is
// filled, eight megabytes at a time (more would be touched for nothing where the room taken is
// more than is filled).
class page_frontier {
  public:
    // The buffer at `data` holds `used` bytes of `capacity` and will hold `next` more.
    void reach(void* data, std::size_t used, std::size_t next, std::size_t capacity);

  private:
    const void* data_ = nullptr;
    std::size_t touched_ = 0;  // bytes from data_ whose pages are touched
};

}  // namespace quillmere
