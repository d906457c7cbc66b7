#pragma once
// Low-level routines of the engine: the table of primitive routines the inner loops
// call (so a processor-specific version can be installed in one place), clamps,
// rounding multiply-divide, 16.16 fixed-point arithmetic and 3x3 matrix arithmetic.
// Float functions compute in double precision and store 32-bit floats.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "tessel/Types.h"

namespace velvorin {

// ---- Primitive table ----------------------------------------------------------------
// Filled with constants before any dynamic initialisation runs; never replaced later.

using TEngineMoveProc = void (*)(const void* Source, void* Dest, std::ptrdiff_t Count);
using TEngineFill32Proc = void (*)(void* Dest, std::ptrdiff_t Count, uint32_t Value);
using TEngineMaxMinIntProc = int32_t (*)(int32_t A, int32_t B);
using TEngineMaxMinFloatProc = float (*)(float A, float B);
using TEngineLightLevelProc = float (*)(TVector2 A, TVector2 B);
using TEngineFloorCeilProc = int32_t (*)(float V);

// Overlap-safe move of Count bytes; nothing for Count <= 0.
extern TEngineMoveProc EngineMove;
// Stores Value into Count consecutive 32-bit cells.
extern TEngineFill32Proc EngineFill32;
extern TEngineMaxMinIntProc EngineMaxInt;
extern TEngineMaxMinFloatProc EngineMaxFloat;
extern TEngineMaxMinIntProc EngineMinInt;
extern TEngineMaxMinFloatProc EngineMinFloat;
// (A.X * B.X + A.Y * B.Y + 1) * 100: 0 to 200 for unit vectors.
extern TEngineLightLevelProc EngineLightLevel;
extern TEngineFloorCeilProc EngineFloor;
extern TEngineFloorCeilProc EngineCeil;

// ---- Rounding ----------------------------------------------------------------------

// Nearest integer, ties to even, as the engine rounds everywhere.
inline int64_t RoundHalfEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// ---- Clamps and integer arithmetic -------------------------------------------------

constexpr int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Bounds first: Lo, Hi, then the value.
constexpr int32_t ClampRange(int32_t lo, int32_t hi, int32_t v) {
  return (lo <= v && v <= hi) ? v : (v > hi ? hi : lo);
}
constexpr float ClampRange(float lo, float hi, float v) {
  return (lo <= v && v <= hi) ? v : (v > hi ? hi : lo);
}

// A * B / C rounded to nearest (halves away from zero); -1 when C is 0 or the quotient
// does not fit.
constexpr int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
  const bool negative = ((a ^ b ^ c) < 0);
  const uint64_t absA = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
  const uint64_t absB = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
  const uint64_t absC = c < 0 ? 0 - static_cast<uint64_t>(c) : static_cast<uint64_t>(c);
  const uint64_t p = absA * absB;
  if (2 * (p >> 32) >= absC) return -1;
  uint64_t q = p / absC;
  const uint64_t r = p % absC;
  if (r >= absC - r) ++q;
  const auto result = static_cast<int32_t>(q);
  return negative ? -result : result;
}

constexpr int32_t Sar4(int32_t v) { return v >> 4; }
constexpr int32_t Sar8(int32_t v) { return v >> 8; }
constexpr int32_t Sar9(int32_t v) { return v >> 9; }
constexpr int32_t Sar12(int32_t v) { return v >> 12; }

inline float PowerSingle(float base, float exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// ---- 16.16 fixed point -------------------------------------------------------------

constexpr TFixed IntToFixed(int32_t v) { return static_cast<TFixed>(static_cast<uint32_t>(v) << 16); }
inline TFixed FloatToFixed(double v) { return static_cast<TFixed>(RoundHalfEven(v * FixedOne)); }
constexpr double FixedToFloat(TFixed v) { return v / 65536.0; }

// Adds 0x7FFF, not 0x8000: an exact half rounds down (1.5 -> 1, -1.5 -> -2).
constexpr int32_t FixedToIntRound(TFixed a) {
  return static_cast<int32_t>((static_cast<int64_t>(a) + 0x7FFF) >> 16);
}

// 64-bit product shifted right by 16, truncated to 32 bits.
constexpr TFixed FixedMultiply(TFixed a, TFixed b) {
  return static_cast<TFixed>((static_cast<int64_t>(a) * b) >> 16);
}

// (A * 65536) / B with a 64-bit dividend, truncated toward zero.
constexpr TFixed FixedDivide(TFixed a, TFixed b) {
  if (b == 0) throw std::domain_error("Division by zero");
  return static_cast<TFixed>(static_cast<int64_t>(a) * 65536 / b);
}

// Short names used by pixel and overlay code.
constexpr TFixed FixedMul(TFixed a, TFixed b) { return FixedMultiply(a, b); }
constexpr int32_t FixedRound(TFixed a) { return FixedToIntRound(a); }

// ---- Determinants and 3x3 matrices -------------------------------------------------

float Determinant2(float a, float b, float c, float d);
float Determinant3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2,
                   float c3);
float MatrixDeterminant(const TFloatMatrix& m);
// Replaces M by its adjugate: M times the adjugate is the determinant times the identity.
void MatrixAdjoint(TFloatMatrix& m);
void MatrixScale(TFloatMatrix& m, float factor);
// Inverse of M; the identity when |determinant| < 1e-5.
void MatrixInvert(TFloatMatrix& m);
// R[I, J] = M1[0, J] * M2[I, 0] + M1[1, J] * M2[I, 1] + M1[2, J] * M2[I, 2].
TFloatMatrix MatrixMultiply(const TFloatMatrix& m1, const TFloatMatrix& m2);
// R[I] = M[0, I] * V[0] + M[1, I] * V[1] + M[2, I] * V[2].
TFloatVector MatrixTransformVector(const TFloatMatrix& m, const TFloatVector& v);

}  // namespace velvorin
