#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/app_state.hpp"
#include "core/check.hpp"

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

  private:
    // The check made ahead of exactly these lists, thrown as it failed; nothing when there is
    // none, or it was called off.
    std::optional<check_outcome> take_made(const app_state& state);
    void work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<const app_state> asked_;     // the lists to check next
    std::unique_ptr<const app_state> checking_;  // the lists under check
    std::unique_ptr<const app_state> checked_;   // the lists of the last check done
    std::optional<check_outcome> outcome_;       // its outcome, when it did not fail
    std::exception_ptr failure_;                 // what it failed with, unless it was called off
    bool stopping_ = false;
    std::atomic<bool> calling_off_{false};  // the check under way is no longer wanted
    std::thread worker_;                    // started by the first check asked for
};

}  // namespace quillmere::ui
