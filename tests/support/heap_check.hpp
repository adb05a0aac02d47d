#pragma once

#include <optional>

namespace quillmere::test {

// Whether every heap of the process is intact as far as the system can tell; nothing where the
// system has no such check (there the sanitizer build watches every access to the heap).
std::optional<bool> heap_is_intact();

}  // namespace quillmere::test
