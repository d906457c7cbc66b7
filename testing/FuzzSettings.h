#pragma once
// Rounds and seed of the fuzz-style tests: fixed and small by default, so the suite
// stays fast; VELVORIN_FUZZ_COUNT and VELVORIN_FUZZ_SEED run longer or other rounds
// by hand.
#include <cstdlib>

namespace velvorin::testing {

inline int FuzzSetting(const char* Name, int Default) {
  const char* value = std::getenv(Name);
  return value && *value ? std::atoi(value) : Default;
}
inline int FuzzCount(int Default) { return FuzzSetting("VELVORIN_FUZZ_COUNT", Default); }
inline unsigned FuzzSeed(unsigned Default) { return unsigned(FuzzSetting("VELVORIN_FUZZ_SEED", int(Default))); }

}  // namespace velvorin::testing
