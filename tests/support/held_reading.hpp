#pragma once

#include <atomic>
#include <cstdint>

#include "core/accounts/read_progress.hpp"

namespace quillmere::ui {

// When set, called by every list reading each time its reader has told how far it is (the UI
// tests' reading_reported, linked into the tests only).
extern std::atomic<void (*)(read_stage, std::uint64_t, std::uint64_t)> reading_hook_for_tests;

namespace testing {

// While it lives, every list reading stops the first time it tells of `stage` and waits there,
// its stage and how far it is showing, until the test lets it go on or the reading is called
// off, which it then obeys at once. The seam is cleared again however the test ends.
class held_reading {
  public:
    explicit held_reading(read_stage stage);
    ~held_reading();
    held_reading(const held_reading&) = delete;
    held_reading& operator=(const held_reading&) = delete;

    // Whether a reading is held now.
    static bool holding();
    // Lets the readings go on, for good.
    static void release();
};

}  // namespace testing
}  // namespace quillmere::ui
