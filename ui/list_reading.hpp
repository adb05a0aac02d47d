#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "core/accounts/account_list.hpp"
#include "core/accounts/read_progress.hpp"

namespace quillmere::ui {

// How far a reading is, as its reader last told: its stage and the share of it done.
struct reading_state {
    read_stage stage = read_stage::reading;
    std::optional<int> per_mille;  // nothing while the reader cannot tell
};

// One list read on a thread of its own, so that the windows go on while it is read. Started,
// waited for and taken from the windows' thread.
class list_reading {
  public:
    list_reading() = default;
    // Calls off the reading under way and waits for it to stop.
    ~list_reading();
    list_reading(const list_reading&) = delete;
    list_reading& operator=(const list_reading&) = delete;

    // Reads with `read` on a thread of its own, once the reading before has stopped (it has
    // ended, or been called off); here when no thread can be had.
    void start(std::function<account_list()> read);
    // Waits at most `timeout` for the reading to end; true once it has.
    bool wait(std::chrono::milliseconds timeout);
    // The list read, or what reading it threw; once it has ended.
    account_list take();
    // Calls the reading off: it stops at its reader's next piece and gives nothing.
    void call_off() { called_off_ = true; }
    reading_state state() const { return progress_.state(); }

  private:
    // What the reader tells, kept for the windows' thread to look at.
    class progress_record final : public read_progress {
      public:
        void advanced(read_stage stage, std::uint64_t done, std::uint64_t total) override;
        reading_state state() const;
        void clear() { told_ = 0; }

      private:
        static constexpr std::uint32_t unknown = 0xFFFF;
        std::atomic<std::uint32_t> told_{0};  // stage + 1 above, per mille or unknown below
    };

    void run();
    void join();

    std::function<account_list()> read_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ended_changed_;
    bool ended_ = true;
    std::optional<account_list> list_;
    std::exception_ptr failure_;
    std::atomic<bool> called_off_{false};
    progress_record progress_;
};

}  // namespace quillmere::ui
