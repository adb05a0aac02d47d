#pragma once

#include <cstddef>
#include <type_traits>

namespace quillmere {

// Told how far a long piece of work has come: `fraction` of it, from 0 to 1. Its workers report
// from their own threads, so reports may come at once and out of order, a later one saying less
// than an earlier one.
class work_progress {
  public:
    virtual ~work_progress() = default;
    virtual void advanced(double fraction) = 0;
};

namespace work_progress_detail {
// Whom the work of this thread reports to, and the share of the whole that it does now.
struct share {
    work_progress* receiver = nullptr;
    double from = 0;
    double to = 1;
};
// Trivially destroyed, as every thread's own value must be: the Windows runtime frees a thread's
// storage before destructors would run.
static_assert(std::is_trivially_destructible_v<share>);
inline thread_local share current;
}  // namespace work_progress_detail

// While it lives, the work of this thread tells `receiver` how far it has come. Without one it
// tells no one, for the cost of one test at each place that reports.
class work_progress_scope {
  public:
    explicit work_progress_scope(work_progress* receiver) : outer_(work_progress_detail::current) {
        work_progress_detail::current = {receiver, 0, 1};
    }
    ~work_progress_scope() { work_progress_detail::current = outer_; }
    work_progress_scope(const work_progress_scope&) = delete;
    work_progress_scope& operator=(const work_progress_scope&) = delete;

  private:
    work_progress_detail::share outer_;
};

// While it lives, the work of this thread is the share [from, to] of what it was doing before:
// a step of a longer piece of work, which reports its own progress from 0 to 1 and is told as
// that much of the whole. Its start is reported.
class progress_part {
  public:
    progress_part(double from, double to) : outer_(work_progress_detail::current) {
        const double width = outer_.to - outer_.from;
        work_progress_detail::current.from = outer_.from + from * width;
        work_progress_detail::current.to = outer_.from + to * width;
        if (outer_.receiver != nullptr)
            outer_.receiver->advanced(work_progress_detail::current.from);
    }
    ~progress_part() { work_progress_detail::current = outer_; }
    progress_part(const progress_part&) = delete;
    progress_part& operator=(const progress_part&) = delete;

  private:
    work_progress_detail::share outer_;
};

// The share of the work this thread does now, taken here and reported to from any thread: the
// workers of a loop report the loop's progress through the one their caller took.
class progress_reporter {
  public:
    progress_reporter() : share_(work_progress_detail::current) {}

    explicit operator bool() const { return share_.receiver != nullptr; }

    // `done` of `total` steps of the share are done.
    void report(std::size_t done, std::size_t total) const {
        if (share_.receiver == nullptr || total == 0) return;
        share_.receiver->advanced(share_.from + (share_.to - share_.from) *
                                                    static_cast<double>(done) /
                                                    static_cast<double>(total));
    }

  private:
    work_progress_detail::share share_;
};

// The same from the thread that does the work.
inline void report_work_progress(std::size_t done, std::size_t total) {
    if (work_progress_detail::current.receiver != nullptr) progress_reporter().report(done, total);
}

}  // namespace quillmere
