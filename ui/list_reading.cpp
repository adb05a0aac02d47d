#include "ui/list_reading.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "core/support/parallel.hpp"
#include "ui/reading_reported.hpp"

namespace quillmere::ui {

list_reading::~list_reading() {
    call_off();
    join();
}

void list_reading::start(std::function<account_list()> read) {
    call_off();
    join();
    read_ = std::move(read);
    ended_ = false;
    list_.reset();
    failure_ = nullptr;
    called_off_ = false;
    progress_.clear();
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to spare: the list is read as it always was, while the windows wait.
        run();
    }
}

bool list_reading::wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return ended_changed_.wait_for(lock, timeout, [this] { return ended_; });
}

account_list list_reading::take() {
    join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    account_list list = std::move(*list_);
    list_.reset();
    return list;
}

void list_reading::run() {
    std::optional<account_list> list;
    std::exception_ptr failure;
    try {
        const cancel_scope abandonable(&called_off_);
        const read_progress_scope reporting(&progress_);
        list = read_();
    } catch (...) {
        failure = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    list_ = std::move(list);
    failure_ = std::move(failure);
    ended_ = true;
    ended_changed_.notify_all();
}

void list_reading::join() {
    if (thread_.joinable()) thread_.join();
}

void list_reading::progress_record::advanced(read_stage stage, std::uint64_t done,
                                             std::uint64_t total) {
    const std::uint32_t stage_bits = (static_cast<std::uint32_t>(stage) + 1) << 16;
    std::uint32_t per_mille =
        total == 0 ? unknown
                   : static_cast<std::uint32_t>(std::min<std::uint64_t>(1000, done * 1000 / total));
    // Only the reader's thread writes: a stage never goes back below what it showed.
    const std::uint32_t before = told_.load(std::memory_order_relaxed);
    if ((before & 0xFFFF0000) == stage_bits && (before & 0xFFFF) != unknown &&
        per_mille != unknown) {
        per_mille = std::max(per_mille, before & 0xFFFF);
    }
    told_.store(stage_bits | per_mille, std::memory_order_relaxed);
    reading_reported(stage, done, total);
}

reading_state list_reading::progress_record::state() const {
    const std::uint32_t told = told_.load(std::memory_order_relaxed);
    if (told == 0) return {read_stage::reading, 0};
    reading_state state{static_cast<read_stage>((told >> 16) - 1), std::nullopt};
    if ((told & 0xFFFF) != unknown) state.per_mille = static_cast<int>(told & 0xFFFF);
    return state;
}

}  // namespace quillmere::ui
