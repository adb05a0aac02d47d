#pragma once

#include <cstdint>

namespace quillmere {

// The two stages of reading a list: the file's bytes (a text file's lines cleaned as they are
// read, a workbook's sheet inflated and parsed and its cells cleaned as they come, a text in
// memory checked), then, for texts in memory, CSV tables and .xls workbooks, their records
// cleaned and their duplicates set aside.
enum class read_stage { reading, cleaning };

// Told how far a list reader has come: `done` of the `total` units of a stage, bytes of the
// file (a .xlsx workbook's shared strings and worksheet, decompressed; the cells of an .xls
// worksheet when it cleans them). `total` is what the file declares, 0 when it says nothing, and
// `done` may pass it in a file that understates.
class read_progress {
  public:
    virtual ~read_progress() = default;
    virtual void advanced(read_stage stage, std::uint64_t done, std::uint64_t total) = 0;
};

namespace read_progress_detail {
inline thread_local read_progress* current = nullptr;
}

// While it lives, the list readers of this thread tell `progress` how far they have come, once
// for every chunk they read (a quarter of a megabyte to a few megabytes). Without one they tell
// no one, for the cost of one test a chunk. A reader also stops between chunks when its work is
// called off (cancel_scope, core/support/parallel.hpp).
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

// While it lives, what the readers of this thread report is one part of a longer reading, such
// as a workbook's shared strings and then its sheet, told as one: `before` units of `total` come
// before the part, whatever total each report names. Without a scope it changes nothing.
class read_progress_part final : public read_progress {
  public:
    read_progress_part(std::uint64_t before, std::uint64_t total)
        : outer_(read_progress_detail::current), before_(before), total_(total) {
        if (outer_ != nullptr) read_progress_detail::current = this;
    }
    ~read_progress_part() override { read_progress_detail::current = outer_; }
    read_progress_part(const read_progress_part&) = delete;
    read_progress_part& operator=(const read_progress_part&) = delete;

    void advanced(read_stage stage, std::uint64_t done, std::uint64_t) override {
        outer_->advanced(stage, before_ + done, total_);
    }

  private:
    read_progress* outer_;
    std::uint64_t before_;
    std::uint64_t total_;
};

inline void report_read_progress(read_stage stage, std::uint64_t done, std::uint64_t total) {
    if (read_progress* progress = read_progress_detail::current) {
        progress->advanced(stage, done, total);
    }
}

}  // namespace quillmere
