#include <signal.h>

#include <cstdlib>
#include <string_view>

#include "cli/result_stages.hpp"

namespace quillmere::cli {
namespace {

// As QUILLMERE_HOLD_AT names them.
constexpr std::string_view stage_names[]{"created", "written", "complete"};

}  // namespace

// The first time the program gets to the stage that QUILLMERE_HOLD_AT names, it stops there,
// as under a debugger: the test that started it sees it stopped (waitpid with WUNTRACED),
// sends it a signal and lets it go on, so that the signal comes at that point and nowhere else.
void result_stage_reached(result_stage stage) {
    static bool held = false;
    const char* wanted = std::getenv("QUILLMERE_HOLD_AT");
    if (held || wanted == nullptr || stage_names[static_cast<int>(stage)] != wanted) return;
    held = true;
    raise(SIGSTOP);
}

}  // namespace quillmere::cli
