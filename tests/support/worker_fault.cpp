#include "tests/support/worker_fault.hpp"

namespace quillmere {

std::atomic<void (*)(std::size_t)> worker_fault_for_tests{nullptr};

void worker_starting(std::size_t worker) {
    if (auto* fault = worker_fault_for_tests.load(std::memory_order_relaxed)) fault(worker);
}

}  // namespace quillmere
