#include "tests/support/held_reading.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/support/parallel.hpp"
#include "ui/reading_reported.hpp"

namespace quillmere::ui {

std::atomic<void (*)(read_stage, std::uint64_t, std::uint64_t)> reading_hook_for_tests{nullptr};

void reading_reported(read_stage stage, std::uint64_t done, std::uint64_t total) {
    if (auto* hook = reading_hook_for_tests.load()) hook(stage, done, total);
}

namespace testing {
namespace {

std::mutex mutex;
std::condition_variable changed;
read_stage held_stage = read_stage::reading;
bool released = true;
bool held = false;

void hold(read_stage stage, std::uint64_t, std::uint64_t) {
    std::unique_lock lock(mutex);
    if (released || stage != held_stage) return;
    held = true;
    // Looks at the reading's own call-off now and then: one called off stops at once, by its
    // own exception, as it does at its reader's next piece.
    while (!released) {
        changed.wait_for(lock, std::chrono::milliseconds(5));
        try {
            stop_if_cancelled();
        } catch (...) {
            held = false;
            throw;
        }
    }
    held = false;
}

}  // namespace

held_reading::held_reading(read_stage stage) {
    {
        const std::lock_guard lock(mutex);
        held_stage = stage;
        released = false;
    }
    reading_hook_for_tests = &hold;
}

held_reading::~held_reading() {
    release();
    reading_hook_for_tests = nullptr;
}

bool held_reading::holding() {
    const std::lock_guard lock(mutex);
    return held;
}

void held_reading::release() {
    {
        const std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
}

}  // namespace testing
}  // namespace quillmere::ui
