#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "cli/interrupt_cleanup.hpp"

namespace quillmere::cli {
namespace {

constexpr int signals[3]{SIGINT, SIGTERM, SIGHUP};

// What the handler may touch: set before it is armed, read only in it. Handlers can call
// little more than unlink(), so the path is prepared in advance.
volatile std::sig_atomic_t armed = 0;
const char* armed_path = nullptr;
// What the signals did before, put back at the end; there is one removal at a time.
struct sigaction previous[3]{};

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

}  // namespace

removal_on_interrupt::removal_on_interrupt(const std::filesystem::path& file, int /*descriptor*/)
    : path_(file) {
    armed_path = path_.c_str();
    armed = 1;
    struct sigaction action {};
    action.sa_handler = remove_and_end;
    action.sa_mask = interrupt_signals();
    for (int i = 0; i < 3; ++i) {
        sigaction(signals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler != SIG_IGN) sigaction(signals[i], &action, nullptr);
    }
}

removal_on_interrupt::~removal_on_interrupt() {
    armed = 0;
    for (int i = 0; i < 3; ++i) sigaction(signals[i], &previous[i], nullptr);
}

void removal_on_interrupt::forget() { armed = 0; }

void removal_on_interrupt::file_closed() {}

interrupts_held::interrupts_held() {
    const sigset_t held = interrupt_signals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &held, &before);
    for (int i = 0; i < 3; ++i) {
        if (sigismember(&before, signals[i]) == 0) held_here_ |= 1u << i;
    }
}

interrupts_held::~interrupts_held() {
    sigset_t release;
    sigemptyset(&release);
    for (int i = 0; i < 3; ++i) {
        if ((held_here_ & (1u << i)) != 0) sigaddset(&release, signals[i]);
    }
    sigprocmask(SIG_UNBLOCK, &release, nullptr);
}

}  // namespace quillmere::cli
