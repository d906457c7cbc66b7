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
inline int64_t RoundHalfEven(double V) { return static_cast<int64_t>(std::nearbyint(V)); }

// ---- Clamps and integer arithmetic -------------------------------------------------

constexpr int32_t Clamp255(int32_t V) { return V < 0 ? 0 : (V > 255 ? 255 : V); }

// Bounds first: Lo, Hi, then the value.
constexpr int32_t ClampRange(int32_t Lo, int32_t Hi, int32_t V) {
  return (Lo <= V && V <= Hi) ? V : (V > Hi ? Hi : Lo);
}
constexpr float ClampRange(float Lo, float Hi, float V) {
  return (Lo <= V && V <= Hi) ? V : (V > Hi ? Hi : Lo);
}

// A * B / C rounded to nearest (halves away from zero); -1 when C is 0 or the quotient
// does not fit.
constexpr int32_t MulDivRound(int32_t A, int32_t B, int32_t C) {
  const bool negative = ((A ^ B ^ C) < 0);
  const uint64_t absA = A < 0 ? 0 - static_cast<uint64_t>(A) : static_cast<uint64_t>(A);
  const uint64_t absB = B < 0 ? 0 - static_cast<uint64_t>(B) : static_cast<uint64_t>(B);
  const uint64_t absC = C < 0 ? 0 - static_cast<uint64_t>(C) : static_cast<uint64_t>(C);
  const uint64_t p = absA * absB;
  if (2 * (p >> 32) >= absC) return -1;
  uint64_t q = p / absC;
  const uint64_t r = p % absC;
  if (r >= absC - r) ++q;
  const auto result = static_cast<int32_t>(q);
  return negative ? -result : result;
}

constexpr int32_t Sar4(int32_t V) { return V >> 4; }
constexpr int32_t Sar8(int32_t V) { return V >> 8; }
constexpr int32_t Sar9(int32_t V) { return V >> 9; }
constexpr int32_t Sar12(int32_t V) { return V >> 12; }

inline float PowerSingle(float Base, float Exponent) {
  return static_cast<float>(std::pow(static_cast<double>(Base), static_cast<double>(Exponent)));
}

// ---- 16.16 fixed point -------------------------------------------------------------

constexpr TFixed IntToFixed(int32_t V) { return static_cast<TFixed>(static_cast<uint32_t>(V) << 16); }
inline TFixed FloatToFixed(double V) { return static_cast<TFixed>(RoundHalfEven(V * FixedOne)); }
constexpr double FixedToFloat(TFixed V) { return V / 65536.0; }

// Adds 0x7FFF, not 0x8000: an exact half rounds down (1.5 -> 1, -1.5 -> -2).
constexpr int32_t FixedToIntRound(TFixed A) {
  return static_cast<int32_t>((static_cast<int64_t>(A) + 0x7FFF) >> 16);
}

// 64-bit product shifted right by 16, truncated to 32 bits.
constexpr TFixed FixedMultiply(TFixed A, TFixed B) {
  return static_cast<TFixed>((static_cast<int64_t>(A) * B) >> 16);
}

// (A * 65536) / B with a 64-bit dividend, truncated toward zero.
constexpr TFixed FixedDivide(TFixed A, TFixed B) {
  if (B == 0) throw std::domain_error("Division by zero");
  return static_cast<TFixed>(static_cast<int64_t>(A) * 65536 / B);
}

// Short names used by pixel and overlay code.
constexpr TFixed FixedMul(TFixed A, TFixed B) { return FixedMultiply(A, B); }
constexpr int32_t FixedRound(TFixed A) { return FixedToIntRound(A); }

// ---- Determinants and 3x3 matrices -------------------------------------------------

float Determinant2(float A, float B, float C, float D);
float Determinant3(float A1, float A2, float A3, float B1, float B2, float B3, float C1, float C2,
                   float C3);
float MatrixDeterminant(const TFloatMatrix& M);
// Replaces M by its adjugate: M times the adjugate is the determinant times the identity.
void MatrixAdjoint(TFloatMatrix& M);
void MatrixScale(TFloatMatrix& M, float Factor);
// Inverse of M; the identity when |determinant| < 1e-5.
void MatrixInvert(TFloatMatrix& M);
// R[I, J] = M1[0, J] * M2[I, 0] + M1[1, J] * M2[I, 1] + M1[2, J] * M2[I, 2].
TFloatMatrix MatrixMultiply(const TFloatMatrix& M1, const TFloatMatrix& M2);
// R[I] = M[0, I] * V[0] + M[1, I] * V[1] + M[2, I] * V[2].
TFloatVector MatrixTransformVector(const TFloatMatrix& M, const TFloatVector& V);

}  // namespace velvorin
