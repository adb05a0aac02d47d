#include "cli/utf8_console.hpp"

namespace quillmere::cli {

int run_in_utf8(int argc, char** argv, int (*run)(int argc, const char* const* argv)) {
    return run(argc, argv);
}

}  // namespace quillmere::cli
