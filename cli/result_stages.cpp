/*
 * An empty hook, so replacement_file's calls at each stage change nothing.
 */
#include "cli/result_stages.hpp"

namespace quillmere::cli {

void result_stage_reached(result_stage) {}

}  // namespace quillmere::cli
