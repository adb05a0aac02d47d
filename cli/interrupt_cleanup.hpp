#pragma once

#include <filesystem>

namespace quillmere::cli {

// While it lives, an interruption of the program (SIGINT, SIGTERM, and SIGHUP where it exists;
// Ctrl+C and Ctrl+Break on Windows) first removes one file and then ends the program by the
// same signal, as it would have ended anyway: an interrupted run leaves no half-written file
// behind. A signal that was ignored when it began stays ignored. One at a time. Each system
// has its own signals and calls (interrupt_cleanup_posix.cpp, interrupt_cleanup_windows.cpp).
class removal_on_interrupt {
  public:
    // `descriptor` is the file's open descriptor, closed first where an open file cannot be
    // removed (Windows).
    removal_on_interrupt(const std::filesystem::path& file, int descriptor);
    // Puts back what the signals did before.
    ~removal_on_interrupt();
    removal_on_interrupt(const removal_on_interrupt&) = delete;
    removal_on_interrupt& operator=(const removal_on_interrupt&) = delete;

    // From now on an interruption leaves the file alone (it has been renamed, or removed).
    void forget();
    // The descriptor has been closed: it is not closed again.
    void file_closed();

  private:
    // In the system's own form, which the handler hands to the system as it is.
    std::filesystem::path path_;
};

// While it lives, the signals of removal_on_interrupt wait: one that comes meanwhile takes
// effect once it ends. For a step that must not be cut in two, such as renaming the file and
// forgetting it. Nothing on Windows, whose handlers run on a thread of their own.
class interrupts_held {
  public:
    interrupts_held();
    ~interrupts_held();
    interrupts_held(const interrupts_held&) = delete;
    interrupts_held& operator=(const interrupts_held&) = delete;

  private:
    // Which of the signals this hold stopped, that were let through before it: bit i for the
    // i-th signal of removal_on_interrupt.
    unsigned held_here_ = 0;
};

}  // namespace quillmere::cli
