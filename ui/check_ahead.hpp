#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/app_state.hpp"
#include "core/check.hpp"
#include "core/support/work_progress.hpp"

namespace quillmere::ui {

// Checks the two lists in the background as soon as both are imported: the operator takes a
// second or more to close the import's box and press 开始核对, and the press then finds the
// rows made or on the way. It works on its own copy of the lists and never touches the state.
// The press takes the check of its lists from here whether or not it was made ahead: a check
// made for other lists is dropped and the press's lists are checked then, and a check ahead
// that failed fails the press, which reports it, without running again. A check under way when
// newer lists are asked for is called off: nobody can want it any more, and the press after the
// next import would wait for it first. Checks are asked for and taken from one thread, the
// windows'.
class check_ahead {
  public:
    check_ahead() = default;
    // Calls off a check under way and waits for it to stop.
    ~check_ahead();
    check_ahead(const check_ahead&) = delete;
    check_ahead& operator=(const check_ahead&) = delete;

    // Checks a copy of the lists of `state` once the check under way, if any, has stopped: it is
    // called off. A check asked for earlier that has not begun is forgotten: only the latest
    // lists count. When the copy or the thread cannot be made (out of memory), nothing is
    // checked ahead.
    void start(const app_state& state);

    // The check of exactly the lists of `state`: the one made ahead of them, waited for while it
    // is under way or asked for, and thrown as it failed; or, when none was made ahead of them
    // (or it was called off), made now on this thread. Each check made ahead is given once.
    check_outcome take_check(const app_state& state);

    // The press of 开始核对, which the windows do not wait for: the check of exactly the lists
    // of `state` is awaited, the one asked for, under way or made when there is one, or else
    // one asked for now. Then awaited_done() tells when it has ended, progress() how far it is
    // until then, and take_awaited() gives it as take_check(state) would.
    void await(const app_state& state);
    // Waits at most `timeout` for the check awaited to end; true once it has.
    bool awaited_done(std::chrono::milliseconds timeout);
    // How far the check under way has come, from 0 to 1.
    double progress() const { return static_cast<double>(progress_.per_mille()) / 1000; }
    // Calls off the check awaited, whether it is under way or still asked for.
    void call_off_awaited();
    // Once the check awaited has ended: take_check(state), without looking for the lists again.
    check_outcome take_awaited(const app_state& state);

  private:
    // How far the check under way is, as the check tells it: the most it has told.
    class progress_record final : public work_progress {
      public:
        void advanced(double fraction) override;
        int per_mille() const { return per_mille_.load(std::memory_order_relaxed); }
        void clear() { per_mille_ = 0; }

      private:
        std::atomic<int> per_mille_{0};
    };

    // The check made ahead of exactly these lists, thrown as it failed; nothing when there is
    // none, or it was called off.
    std::optional<check_outcome> take_made(const app_state& state);
    // The outcome of the check last done, thrown as it failed, or nothing; given once.
    std::optional<check_outcome> take_checked();
    void work();

    std::mutex mutex_;
    std::condition_variable changed_;
    // Each copy of lists is numbered as it is asked for, so that the press follows its own
    // without comparing lists again.
    std::unique_ptr<const app_state> asked_;     // the lists to check next
    std::unique_ptr<const app_state> checking_;  // the lists under check
    std::unique_ptr<const app_state> checked_;   // the lists of the last check done
    std::uint64_t asked_number_ = 0, checking_number_ = 0, checked_number_ = 0;
    std::uint64_t last_number_ = 0;
    std::uint64_t awaited_ = 0;             // the lists the press awaits; 0 for none
    std::optional<check_outcome> outcome_;  // its outcome, when it did not fail
    std::exception_ptr failure_;            // what it failed with, unless it was called off
    bool stopping_ = false;
    std::atomic<bool> calling_off_{false};  // the check under way is no longer wanted
    progress_record progress_;
    std::thread worker_;  // started by the first check asked for
};

}  // namespace quillmere::ui
