#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output.hpp"
#include "core/accounts/read_progress.hpp"
#include "core/support/work_progress.hpp"

namespace quillmere::cli {

// What --progress shows on stderr: a line for each stage as the command goes through it,
// "读取文件 37%", then "清洗去重" for the lists and "核对" for the check. Lists read at the same
// time go through a stage together: the line counts the bytes of all of them, and ends once the
// last has left the stage. On a terminal the line is repainted as it grows; elsewhere a line is
// written at each tenth. The first of the command's own lines on stderr ends the line being
// shown, and nothing of the progress comes after it (progress_lines).
class progress_display final : public progress_lines {
  public:
    progress_display(bool terminal, std::size_t lists);
    ~progress_display() override;
    progress_display(const progress_display&) = delete;
    progress_display& operator=(const progress_display&) = delete;

    // What the reader of list `index` tells, from the thread that reads it.
    read_progress& list(std::size_t index) { return lists_[index]; }
    // The list has been read, or has failed.
    void list_done(std::size_t index);
    // What the check tells.
    work_progress& check() { return check_; }
    // The check is done.
    void check_done();

    void stop() override;

  private:
    enum stage : std::size_t { reading, cleaning, checking, stages };

    class list_progress final : public read_progress {
      public:
        list_progress(progress_display& display, std::size_t index)
            : display_(display), index_(index) {}
        void advanced(read_stage stage, std::uint64_t done, std::uint64_t total) override;

      private:
        progress_display& display_;
        std::size_t index_;
    };

    class check_progress final : public work_progress {
      public:
        explicit check_progress(progress_display& display) : display_(display) {}
        void advanced(double fraction) override;

      private:
        progress_display& display_;
    };

    // Where one list stands: the last stage it told of (or `stages` once read), and in each of
    // its stages how far it came of how much.
    struct list_state {
        std::size_t stage = reading;
        std::array<std::uint64_t, 2> done{};
        std::array<std::uint64_t, 2> total{};
    };

    void list_advanced(std::size_t index, read_stage stage, std::uint64_t done,
                       std::uint64_t total);
    void check_advanced(double fraction);
    // Ends the stages that every list has left, and shows how far the lists are in the next.
    void show_lists();
    // Shows `percent` of stage `current_` if it has grown.
    void show(int percent);
    // Ends the line of stage `current_` at 100 %, when it was told of, and goes on to the next.
    void end_stage();
    void write(std::string_view bytes) const;

    const bool terminal_;
    std::mutex mutex_;
    std::vector<list_progress> lists_;
    std::vector<list_state> states_;
    check_progress check_;
    std::size_t current_ = reading;
    std::array<bool, stages> told_{};  // which stages were told of, by any list or the check
    int shown_ = -1;                   // percent of the current stage on stderr, -1 for none
    bool stopped_ = false;
};

}  // namespace quillmere::cli
