#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/app_state.hpp"
#include "core/check.hpp"

namespace quillmere::ui {

// Checks the two lists in the background as soon as both are imported: the operator takes a
// second or more to close the import's box and press 开始核对, and the press then finds the
// rows made or on the way. Nothing of it shows: it works on its own copy of the lists and never
// touches the state, and a check ahead that failed, or that was made for lists other than those
// of the press, is dropped; the press then checks as it always did, failures and all. A check
// under way when newer lists are asked for is called off: nobody can want it any more, and the
// press after the next import would wait for it first. Checks are asked for and taken from one
// thread, the windows'.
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

    // The outcome of the check ahead of exactly the lists of `state`, waiting for it while it is
    // under way or asked for; nothing when there is none or it failed. Each outcome is given
    // once.
    std::optional<check_outcome> take(const app_state& state);

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<const app_state> asked_;     // the lists to check next
    std::unique_ptr<const app_state> checking_;  // the lists under check
    std::unique_ptr<const app_state> checked_;   // the lists of the last check done
    std::optional<check_outcome> outcome_;       // its outcome, when it did not fail
    bool stopping_ = false;
    std::atomic<bool> calling_off_{false};  // the check under way is no longer wanted
    std::thread worker_;                    // started by the first check asked for
};

}  // namespace quillmere::ui
