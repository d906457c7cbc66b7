/*
 * Detects once the best instruction-set level of the processor and keeps a current level that can
 * be lowered, which kernel selection reads.
 */
#include "tessel/InstructionSet.h"

#include <atomic>

namespace velvorin {

namespace {

TTesselInstructionSet Detect() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  // AVX512 counts only with all four extensions; a processor lacking any of them falls to AVX2 or
  // SSE2.
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512dq"))
    return TTesselInstructionSet::AVX512;
  if (__builtin_cpu_supports("avx2")) return TTesselInstructionSet::AVX2;
  return TTesselInstructionSet::SSE2;  // part of every x86-64 processor
#else
  return TTesselInstructionSet::Scalar;
#endif
}

std::atomic<TTesselInstructionSet>& Level() {
  // Starts at the supported level on first use; relaxed ordering suffices for this single value.
  static std::atomic<TTesselInstructionSet> level{SupportedInstructionSet()};
  return level;
}

}  // namespace

TTesselInstructionSet SupportedInstructionSet() {
  static const TTesselInstructionSet supported = Detect();
  return supported;
}

TTesselInstructionSet InstructionSet() { return Level().load(std::memory_order_relaxed); }

TTesselInstructionSet SetInstructionSet(TTesselInstructionSet Wanted) {
  // The enum is ordered Scalar < SSE2 < AVX2 < AVX512, so the smaller wins: asking for AVX512 on
  // an AVX2 processor sets and returns AVX2.
  const TTesselInstructionSet level = Wanted < SupportedInstructionSet() ? Wanted : SupportedInstructionSet();
  Level().store(level, std::memory_order_relaxed);
  return level;
}

}  // namespace velvorin
