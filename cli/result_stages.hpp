#pragma once

namespace quillmere::cli {

// The points a result file passes on its way to the operator's name for it.
enum class result_stage {
    created,   // the temporary file is there, empty, and removed on an interruption
    written,   // write() has put bytes in it (after each call)
    complete,  // it holds the whole result and is about to be put in place
};

// Called at each of them by replacement_file. The programs link the version that does
// nothing (result_stages.cpp); the interrupt test runs a build that stops there
// (tests/support/held_stage.cpp), so that its signal comes at a point it knows instead of
// racing the program. The seam is never part of a program.
void result_stage_reached(result_stage stage);

}  // namespace quillmere::cli
