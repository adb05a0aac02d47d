#include <io.h>
#include <stdio.h>

#include <csignal>

#include "cli/interrupt_cleanup.hpp"

namespace quillmere::cli {
namespace {

using handler = void (*)(int);

constexpr int signals[3]{SIGINT, SIGTERM, SIGBREAK};

// What the handler may touch: set before it is armed, read only in it, so that it only has
// to close and remove.
volatile std::sig_atomic_t armed = 0;
const wchar_t* armed_path = nullptr;
int armed_descriptor = -1;
// What the signals did before, put back at the end; there is one removal at a time.
handler previous[3]{};

extern "C" void remove_and_end(int signal_number) {
    if (armed != 0) {
        armed = 0;
        if (armed_descriptor >= 0) _close(armed_descriptor);
        _wunlink(armed_path);
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

}  // namespace

removal_on_interrupt::removal_on_interrupt(const std::filesystem::path& file, int descriptor)
    : path_(file) {
    armed_path = path_.c_str();
    armed_descriptor = descriptor;
    armed = 1;
    for (int i = 0; i < 3; ++i) {
        previous[i] = std::signal(signals[i], remove_and_end);
        if (previous[i] == SIG_IGN) std::signal(signals[i], SIG_IGN);
    }
}

removal_on_interrupt::~removal_on_interrupt() {
    armed = 0;
    for (int i = 0; i < 3; ++i) {
        if (previous[i] != SIG_ERR) std::signal(signals[i], previous[i]);
    }
}

void removal_on_interrupt::forget() { armed = 0; }

void removal_on_interrupt::file_closed() { armed_descriptor = -1; }

// Windows runs its handlers on a thread of their own: nothing to hold.
interrupts_held::interrupts_held() = default;
interrupts_held::~interrupts_held() = default;

}  // namespace quillmere::cli
