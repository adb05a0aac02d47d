/*
 * Gives no answer here, which callers must tell apart from false.
 */
#include "tests/support/heap_check.hpp"

namespace quillmere::test {

std::optional<bool> heap_is_intact() { return std::nullopt; }

}  // namespace quillmere::test
