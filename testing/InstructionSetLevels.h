#pragma once
// The instruction-set levels a test runs vector kernels at, and a guard that puts the
// level in force back when the test ends, however it ends.
#include "tessel/InstructionSet.h"

namespace velvorin::testing {

inline constexpr TTesselInstructionSet InstructionSetLevels[] = {
    TTesselInstructionSet::Scalar, TTesselInstructionSet::SSE2, TTesselInstructionSet::AVX2,
    TTesselInstructionSet::AVX512};

class TInstructionSetGuard {
 public:
  TInstructionSetGuard() : FSaved(InstructionSet()) {}
  ~TInstructionSetGuard() { SetInstructionSet(FSaved); }
  TInstructionSetGuard(const TInstructionSetGuard&) = delete;
  TInstructionSetGuard& operator=(const TInstructionSetGuard&) = delete;

 private:
  TTesselInstructionSet FSaved;
};

}  // namespace velvorin::testing
