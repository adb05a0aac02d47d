#pragma once

#include <cstdint>

#include "core/accounts/read_progress.hpp"

namespace quillmere::ui {

// Called on the thread of a list reading each time its reader has told how far it is, once the
// windows can see it. The program links the version that does nothing (reading_reported.cpp);
// the UI tests link one through which a test holds a reading there until it lets it go on
// (tests/support/held_reading.cpp), so that the windows are looked at while a reading lasts
// without racing it. The seam is never part of a program.
void reading_reported(read_stage stage, std::uint64_t done, std::uint64_t total);

}  // namespace quillmere::ui
