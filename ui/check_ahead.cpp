#include "ui/check_ahead.hpp"

#include <utility>

#include "core/reconcile/parallel.hpp"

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
    std::optional<check_outcome> outcome = std::exchange(outcome_, std::nullopt);
    const std::exception_ptr failure = std::exchange(failure_, nullptr);
    checked_.reset();
    if (failure) std::rethrow_exception(failure);
    return outcome;
}

void check_ahead::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || asked_ != nullptr; });
        if (stopping_) return;
        checking_ = std::move(asked_);
        calling_off_ = false;
        lock.unlock();
        std::optional<check_outcome> outcome;
        std::exception_ptr failure;
        try {
            const cancel_scope abandonable(&calling_off_);
            outcome = check_lists(*checking_);
        } catch (const work_cancelled&) {
            // Nobody wanted it any more; a press that still does checks its lists itself.
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        checked_ = std::move(checking_);
        outcome_ = std::move(outcome);
        failure_ = std::move(failure);
        changed_.notify_all();
    }
}

}  // namespace quillmere::ui
