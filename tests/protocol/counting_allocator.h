#pragma once
// Counts the bytes held through operator new while a scope runs (this test binary replaces the
// global operator new and delete), for measuring a decoder's peak memory.
#include <cstddef>

namespace bv::test {

class PeakMemory {
 public:
  PeakMemory();
  ~PeakMemory();
  PeakMemory(const PeakMemory&) = delete;
  PeakMemory& operator=(const PeakMemory&) = delete;

  // The most bytes held at once since this scope began, above what was held when it began.
  [[nodiscard]] std::size_t peak() const;
};

}  // namespace bv::test
