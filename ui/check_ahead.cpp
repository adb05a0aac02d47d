#include "ui/check_ahead.hpp"

#include <utility>

#include "core/support/parallel.hpp"

namespace quillmere::ui {
namespace {

// The lists of `state` and what the check reads beside them; not its rows, which a copy would
// keep alive.
std::unique_ptr<const app_state> copy_lists(const app_state& state) {
    auto lists = std::make_unique<app_state>(state);
    lists->all_rows = std::make_shared<std::vector<result_row>>();
    lists->all_sources = std::make_shared<const check_sources>();
    return lists;
}

// Whether a check of `lists` gives the rows and sources a check of `state` would.
bool same_lists(const app_state* lists, const app_state& state) {
    return lists != nullptr && lists->client_origins == state.client_origins &&
           lists->database_origins == state.database_origins &&
           lists->database_accounts == state.database_accounts &&
           lists->client_accounts == state.client_accounts;
}

}  // namespace

check_ahead::~check_ahead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        calling_off_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void check_ahead::start(const app_state& state) {
    try {
        std::unique_ptr<const app_state> lists = copy_lists(state);
        const std::lock_guard lock(mutex_);
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
        asked_ = std::move(lists);
        asked_number_ = ++last_number_;
        if (checking_) calling_off_ = true;
    } catch (...) {
        // The import that asked has worked: the press will check as it always did.
        return;
    }
    changed_.notify_all();
}

check_outcome check_ahead::take_check(const app_state& state) {
    if (std::optional<check_outcome> made = take_made(state)) return std::move(*made);
    return check_lists(state);
}

std::optional<check_outcome> check_ahead::take_made(const app_state& state) {
    std::unique_lock lock(mutex_);
    // The copy is found once; from there on it is followed by its address, which stays while
    // this thread, the only one that asks for checks, waits here.
    const app_state* lists = nullptr;
    for (const app_state* copy : {asked_.get(), checking_.get(), checked_.get()}) {
        if (same_lists(copy, state)) {
            lists = copy;
            break;
        }
    }
    if (lists == nullptr) return std::nullopt;
    changed_.wait(lock, [&] { return asked_.get() != lists && checking_.get() != lists; });
    if (checked_.get() != lists) return std::nullopt;
    return take_checked();
}

std::optional<check_outcome> check_ahead::take_checked() {
    std::optional<check_outcome> outcome = std::exchange(outcome_, std::nullopt);
    const std::exception_ptr failure = std::exchange(failure_, nullptr);
    checked_.reset();
    checked_number_ = 0;
    if (failure) std::rethrow_exception(failure);
    return outcome;
}

void check_ahead::await(const app_state& state) {
    std::uint64_t asked_before = 0;
    {
        const std::lock_guard lock(mutex_);
        // A check called off, or that ended so, gives nothing to wait for.
        if (same_lists(asked_.get(), state)) {
            awaited_ = asked_number_;
        } else if (!calling_off_ && same_lists(checking_.get(), state)) {
            awaited_ = checking_number_;
        } else if ((outcome_ || failure_) && same_lists(checked_.get(), state)) {
            awaited_ = checked_number_;
        } else {
            awaited_ = 0;
        }
        if (awaited_ != 0) return;
        asked_before = last_number_;
    }
    start(state);
    const std::lock_guard lock(mutex_);
    // Nothing when the lists could not be copied: take_awaited then checks as the press did.
    if (last_number_ != asked_before) awaited_ = last_number_;
}

bool check_ahead::awaited_done(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] {
        return awaited_ == 0 || (asked_number_ != awaited_ && checking_number_ != awaited_);
    });
}

void check_ahead::call_off_awaited() {
    {
        const std::lock_guard lock(mutex_);
        if (awaited_ != 0 && asked_number_ == awaited_) {
            asked_.reset();
            asked_number_ = 0;
        }
        if (awaited_ != 0 && checking_number_ == awaited_) calling_off_ = true;
        awaited_ = 0;
    }
    changed_.notify_all();
}

check_outcome check_ahead::take_awaited(const app_state& state) {
    {
        std::unique_lock lock(mutex_);
        const std::uint64_t awaited = std::exchange(awaited_, 0);
        if (awaited != 0 && checked_number_ == awaited && (outcome_ || failure_)) {
            return std::move(*take_checked());
        }
    }
    return take_check(state);
}

void check_ahead::progress_record::advanced(double fraction) {
    const int told = static_cast<int>(fraction * 1000);
    int before = per_mille_.load(std::memory_order_relaxed);
    while (told > before &&
           !per_mille_.compare_exchange_weak(before, told, std::memory_order_relaxed)) {
    }
}

void check_ahead::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || asked_ != nullptr; });
        if (stopping_) return;
        checking_ = std::move(asked_);
        checking_number_ = std::exchange(asked_number_, 0);
        calling_off_ = false;
        progress_.clear();
        lock.unlock();
        std::optional<check_outcome> outcome;
        std::exception_ptr failure;
        try {
            const cancel_scope abandonable(&calling_off_);
            const work_progress_scope reporting(&progress_);
            outcome = check_lists(*checking_);
        } catch (const work_cancelled&) {
            // Nobody wanted it any more; a press that still does checks its lists itself.
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        checked_ = std::move(checking_);
        checked_number_ = std::exchange(checking_number_, 0);
        outcome_ = std::move(outcome);
        failure_ = std::move(failure);
        changed_.notify_all();
    }
}

}  // namespace quillmere::ui
