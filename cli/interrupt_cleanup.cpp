#include "cli/interrupt_cleanup.hpp"

#include <csignal>

#ifdef _WIN32
#include <io.h>
#include <stdio.h>
#else
#include <unistd.h>
#endif

namespace quillmere::cli {
namespace {

// What the handler may touch: set before it is armed, read only in it. Handlers can call
// little more than unlink(), so the path is prepared in advance.
volatile std::sig_atomic_t armed = 0;

#ifdef _WIN32
constexpr int signals[3]{SIGINT, SIGTERM, SIGBREAK};
const wchar_t* armed_path = nullptr;
int armed_descriptor = -1;

extern "C" void remove_and_end(int signal_number) {
    if (armed != 0) {
        armed = 0;
        if (armed_descriptor >= 0) _close(armed_descriptor);
        _wunlink(armed_path);
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}
#else
constexpr int signals[3]{SIGINT, SIGTERM, SIGHUP};
const char* armed_path = nullptr;

extern "C" void remove_and_end(int signal_number) {
    if (armed != 0) {
        armed = 0;
        unlink(armed_path);
    }
    // Blocked while the handler runs: the default action ends the program once it returns.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    raise(signal_number);
}

sigset_t interrupt_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : signals) sigaddset(&set, s);
    return set;
}
#endif

}  // namespace

#ifdef _WIN32

removal_on_interrupt::removal_on_interrupt(const std::filesystem::path& file, int descriptor)
    : path_(file.wstring()) {
    armed_path = path_.c_str();
    armed_descriptor = descriptor;
    armed = 1;
    for (int i = 0; i < 3; ++i) {
        previous_[i] = std::signal(signals[i], remove_and_end);
        if (previous_[i] == SIG_IGN) std::signal(signals[i], SIG_IGN);
    }
}

removal_on_interrupt::~removal_on_interrupt() {
    armed = 0;
    for (int i = 0; i < 3; ++i) {
        if (previous_[i] != SIG_ERR) std::signal(signals[i], previous_[i]);
    }
}

interrupts_held::interrupts_held() = default;
interrupts_held::~interrupts_held() = default;

#else

removal_on_interrupt::removal_on_interrupt(const std::filesystem::path& file, int /*descriptor*/)
    : path_(file.string()) {
    armed_path = path_.c_str();
    armed = 1;
    struct sigaction action {};
    action.sa_handler = remove_and_end;
    action.sa_mask = interrupt_signals();
    for (int i = 0; i < 3; ++i) {
        sigaction(signals[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler != SIG_IGN) sigaction(signals[i], &action, nullptr);
    }
}

removal_on_interrupt::~removal_on_interrupt() {
    armed = 0;
    for (int i = 0; i < 3; ++i) sigaction(signals[i], &previous_[i], nullptr);
}

interrupts_held::interrupts_held() {
    const sigset_t held = interrupt_signals();
    sigprocmask(SIG_BLOCK, &held, &previous_);
}

interrupts_held::~interrupts_held() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

#endif

void removal_on_interrupt::forget() { armed = 0; }

void removal_on_interrupt::file_closed() {
#ifdef _WIN32
    armed_descriptor = -1;
#endif
}

}  // namespace quillmere::cli
