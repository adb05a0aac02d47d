#pragma once

#include <cstdint>

namespace quillmere {

// Told how far a list reader has come: `done` bytes of the `total` of its bulk (the worksheet
// of a workbook, decompressed). `total` is what the file declares, 0 when it says nothing, and
// `done` may pass it in a file that understates.
class read_progress {
  public:
    virtual ~read_progress() = default;
    virtual void advanced(std::uint64_t done, std::uint64_t total) = 0;
};

namespace read_progress_detail {
inline thread_local read_progress* current = nullptr;
}

// While it lives, the list readers of this thread tell `progress` how far they have come, once
// for every chunk they read (a quarter of a megabyte). Without one they tell no one, for the
// cost of one test a chunk. A reader also stops between chunks when its work is called off
// (cancel_scope, core/reconcile/parallel.hpp).
class read_progress_scope {
  public:
    explicit read_progress_scope(read_progress* progress) : outer_(read_progress_detail::current) {
        read_progress_detail::current = progress;
    }
    ~read_progress_scope() { read_progress_detail::current = outer_; }
    read_progress_scope(const read_progress_scope&) = delete;
    read_progress_scope& operator=(const read_progress_scope&) = delete;

  private:
    read_progress* outer_;
};

inline void report_read_progress(std::uint64_t done, std::uint64_t total) {
    if (read_progress* progress = read_progress_detail::current) progress->advanced(done, total);
}

}  // namespace quillmere
