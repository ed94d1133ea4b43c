// Large allocations that fail on request, as on a machine whose memory has run out. The test
// program's operator new goes through here.
#pragma once

#include <cstddef>

namespace kl::test {

// While it lives, every allocation through operator new of at least `bytes` throws std::bad_alloc.
class FailLargeAllocations {
 public:
  explicit FailLargeAllocations(std::size_t bytes);
  ~FailLargeAllocations();
  FailLargeAllocations(const FailLargeAllocations&) = delete;
  FailLargeAllocations& operator=(const FailLargeAllocations&) = delete;
};

}  // namespace kl::test
