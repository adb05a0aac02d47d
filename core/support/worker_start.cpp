#include "core/support/parallel.hpp"

namespace quillmere {

void worker_starting(std::size_t) {}

}  // namespace quillmere
