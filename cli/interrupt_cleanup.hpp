#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <csignal>
#else
#include <signal.h>
#endif

namespace quillmere::cli {

// While it lives, an interruption of the program (SIGINT, SIGTERM, and SIGHUP where it exists;
// Ctrl+C and Ctrl+Break on Windows) first removes one file and then ends the program by the
// same signal, as it would have ended anyway: an interrupted run leaves no half-written file
// behind. A signal that was ignored when it began stays ignored. One at a time.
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
#ifdef _WIN32
    std::wstring path_;
    using handler = void (*)(int);
    handler previous_[3]{};
#else
    std::string path_;
    struct sigaction previous_[3]{};
#endif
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
#ifndef _WIN32
    sigset_t previous_{};
#endif
};

}  // namespace quillmere::cli
