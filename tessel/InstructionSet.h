#pragma once
// The one switch of the instruction-set level that pixel kernels are chosen for.
// Every vector procedure has a scalar twin; tests lower the level to reach each
// procedure on any machine and compare it bit for bit with the level below.
#include <cstdint>

// The attribute of procedures compiled for the AVX512 level: [[VELVORIN_TARGET_AVX512]].
#define VELVORIN_TARGET_AVX512 gnu::target("avx512f,avx512bw,avx512vl,avx512dq")

namespace velvorin {

// AVX512: the F, BW, VL and DQ extensions together.
enum class TTesselInstructionSet : uint8_t { Scalar, SSE2, AVX2, AVX512 };

// The best level this processor runs.
TTesselInstructionSet SupportedInstructionSet();
// The level kernels are chosen for when tables are built: the supported one unless
// lowered.
TTesselInstructionSet InstructionSet();
// Sets the level, capped at the supported one; returns the level in force. Tables
// built before keep their procedures.
TTesselInstructionSet SetInstructionSet(TTesselInstructionSet Level);

}  // namespace velvorin
