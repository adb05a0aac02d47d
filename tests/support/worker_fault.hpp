#pragma once

#include <atomic>
#include <cstddef>

#include "core/support/parallel.hpp"

namespace quillmere {

// When set, every worker of run_workers calls it with its index before its work (the tests'
// worker_starting, linked into the tests only).
extern std::atomic<void (*)(std::size_t)> worker_fault_for_tests;

namespace testing {

// Makes every worker of the checks run while it lives call `fault`, and always clears the seam
// again, also when an assertion ends the test early.
class worker_fault {
  public:
    explicit worker_fault(void (*fault)(std::size_t)) { worker_fault_for_tests = fault; }
    ~worker_fault() { worker_fault_for_tests = nullptr; }
    worker_fault(const worker_fault&) = delete;
    worker_fault& operator=(const worker_fault&) = delete;
};

}  // namespace testing
}  // namespace quillmere
