#pragma once
// The largest single heap block asked for while a probe is open, for tests that
// show the temporaries of an operation stay bounded whatever its size.
#include <cstddef>

namespace velvorin::engine_testing {

class TLargestAllocationProbe {
 public:
  TLargestAllocationProbe();
  ~TLargestAllocationProbe();
  TLargestAllocationProbe(const TLargestAllocationProbe&) = delete;
  TLargestAllocationProbe& operator=(const TLargestAllocationProbe&) = delete;
  size_t Largest() const;
};

}  // namespace velvorin::engine_testing
