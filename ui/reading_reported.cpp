/*
 * An empty hook: each report returns at once and reading goes on.
 */
#include "ui/reading_reported.hpp"

namespace quillmere::ui {

void reading_reported(read_stage, std::uint64_t, std::uint64_t) {}

}  // namespace quillmere::ui
