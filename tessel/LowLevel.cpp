/*
 * Supplies the portable default routines behind the engine's primitive table, plus determinants
 * and 3x3 matrix arithmetic. The defaults are bound to the table pointers during constant
 * initialisation, so code in other static initialisers can already call through them. Matrix
 * routines widen every float to double for products and sums and narrow only the stored result.
 * MatrixInvert is built from MatrixDeterminant, MatrixAdjoint and MatrixScale in that order.
 */
#include "tessel/LowLevel.h"

#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velvorin {

namespace {

void MoveDefault(const void* Source, void* Dest, std::ptrdiff_t Count) {
  // memmove takes a size_t, so a negative Count would become a huge length; the guard turns it
  // into nothing.
  if (Count > 0) std::memmove(Dest, Source, static_cast<size_t>(Count));
}

// Long runs on a 4-byte aligned target: single cells up to the next 16-byte boundary
// (four when already on one), then 16-byte blocks, then the remaining cells. Other
// targets are written cell by cell.
void Fill32Default(void* Dest, std::ptrdiff_t Count, uint32_t Value) {
  auto* p = static_cast<uint32_t*>(Dest);
#if defined(__SSE2__)
  const auto address = reinterpret_cast<uintptr_t>(p);
  if (Count >= 32 && (address & 3) == 0) {
    // Cells needed to reach the next 16-byte boundary: an address ending in 8 gives (16 - 8) / 4 =
    // 2, an aligned one gives 4. Count >= 32 keeps these at most four cells from using up the run.
    for (auto head = static_cast<std::ptrdiff_t>((16 - (address & 15)) / 4); head > 0; --head) {
      *p++ = Value;
      --Count;
    }
    const __m128i block = _mm_set1_epi32(static_cast<int>(Value));
    // _mm_store_si128 needs a 16-byte aligned target, which the head loop has just reached.
    for (; Count >= 4; Count -= 4, p += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p), block);
  }
#endif
  // Targets off a 4-byte boundary are written through memcpy, avoiding a misaligned 32-bit store;
  // the SSE path always leaves p aligned.
  if ((reinterpret_cast<uintptr_t>(p) & 3) != 0) {
    for (; Count > 0; --Count, ++p) std::memcpy(p, &Value, sizeof Value);
    return;
  }
  for (; Count > 0; --Count) *p++ = Value;
}

int32_t MaxIntDefault(int32_t A, int32_t B) { return A > B ? A : B; }
int32_t MinIntDefault(int32_t A, int32_t B) { return A < B ? A : B; }
float MaxFloatDefault(float A, float B) { return A > B ? A : B; }
float MinFloatDefault(float A, float B) { return A < B ? A : B; }

float LightLevelDefault(TVector2 A, TVector2 B) {
  const double dot = static_cast<double>(A.X) * B.X + static_cast<double>(A.Y) * B.Y;
  // Shifts the dot product from [-1, 1] to [0, 2] before scaling; perpendicular vectors give (0 +
  // 1) * 100 = 100.
  return static_cast<float>((dot + 1.0) * 100.0);
}

// Out-of-range values saturate instead of invoking undefined conversions.
int32_t ToInt32(double V) {
  // The negated test also catches NaN, for which every comparison is false; V == V then sends NaN
  // to 0 and values at or below INT32_MIN to INT32_MIN.
  if (!(V > static_cast<double>(INT32_MIN))) return V == V ? INT32_MIN : 0;
  if (V > static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(V);
}

// Rounds the float in double; -1.5 gives -2, and 3e10 saturates to INT32_MAX.
int32_t FloorDefault(float V) { return ToInt32(std::floor(static_cast<double>(V))); }
int32_t CeilDefault(float V) { return ToInt32(std::ceil(static_cast<double>(V))); }

}  // namespace

constinit TEngineMoveProc EngineMove = &MoveDefault;
constinit TEngineFill32Proc EngineFill32 = &Fill32Default;
constinit TEngineMaxMinIntProc EngineMaxInt = &MaxIntDefault;
constinit TEngineMaxMinFloatProc EngineMaxFloat = &MaxFloatDefault;
constinit TEngineMaxMinIntProc EngineMinInt = &MinIntDefault;
constinit TEngineMaxMinFloatProc EngineMinFloat = &MinFloatDefault;
constinit TEngineLightLevelProc EngineLightLevel = &LightLevelDefault;
constinit TEngineFloorCeilProc EngineFloor = &FloorDefault;
constinit TEngineFloorCeilProc EngineCeil = &CeilDefault;

namespace {

double Det2(double A, double B, double C, double D) { return A * D - B * C; }

}  // namespace

float Determinant2(float A, float B, float C, float D) { return static_cast<float>(Det2(A, B, C, D)); }

float Determinant3(float A1, float A2, float A3, float B1, float B2, float B3, float C1, float C2,
                   float C3) {
  // Cofactor expansion, along its first column, of the matrix whose rows are A, B and C.
  const double result = static_cast<double>(A1) * Det2(B2, B3, C2, C3) -
                        static_cast<double>(B1) * Det2(A2, A3, C2, C3) +
                        static_cast<double>(C1) * Det2(A2, A3, B2, B3);
  return static_cast<float>(result);
}

float MatrixDeterminant(const TFloatMatrix& M) {
  // Passes the columns of M as the rows; a matrix and its transpose share a determinant.
  return Determinant3(M[0][0], M[1][0], M[2][0], M[0][1], M[1][1], M[2][1], M[0][2], M[1][2],
                      M[2][2]);
}

void MatrixAdjoint(TFloatMatrix& M) {
  // The copy is needed because entries are overwritten while later cofactors still read the
  // original values.
  const TFloatMatrix o = M;
  auto cofactor = [](double A, double B, double C, double D) { return static_cast<float>(Det2(A, B, C, D)); };
  M[0][0] = cofactor(o[1][1], o[1][2], o[2][1], o[2][2]);
  // Entry [i][j] takes the minor of [j][i] with sign (-1)^(i+j); here rows 0 and 2 and columns 1
  // and 2 of the original.
  M[0][1] = -cofactor(o[0][1], o[0][2], o[2][1], o[2][2]);
  M[0][2] = cofactor(o[0][1], o[0][2], o[1][1], o[1][2]);
  M[1][0] = -cofactor(o[1][0], o[1][2], o[2][0], o[2][2]);
  M[1][1] = cofactor(o[0][0], o[0][2], o[2][0], o[2][2]);
  M[1][2] = -cofactor(o[0][0], o[0][2], o[1][0], o[1][2]);
  M[2][0] = cofactor(o[1][0], o[1][1], o[2][0], o[2][1]);
  M[2][1] = -cofactor(o[0][0], o[0][1], o[2][0], o[2][1]);
  M[2][2] = cofactor(o[0][0], o[0][1], o[1][0], o[1][1]);
}

void MatrixScale(TFloatMatrix& M, float Factor) {
  for (auto& row : M)
    for (float& e : row) e = static_cast<float>(static_cast<double>(e) * Factor);
}

void MatrixInvert(TFloatMatrix& M) {
  const float d = MatrixDeterminant(M);
  if (std::fabs(static_cast<double>(d)) < 1e-5) {
    M = IdentityMatrix;
    return;
  }
  MatrixAdjoint(M);
  // Twice the identity gives d = 8 and an adjugate of four times the identity, so scaling by 1/8
  // leaves half the identity.
  MatrixScale(M, static_cast<float>(1.0 / d));
}

TFloatMatrix MatrixMultiply(const TFloatMatrix& M1, const TFloatMatrix& M2) {
  // Results build up in r, so M = MatrixMultiply(M, N) reads all of M before any entry is
  // replaced.
  TFloatMatrix r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[i][j] = static_cast<float>(static_cast<double>(M1[0][j]) * M2[i][0] +
                                   static_cast<double>(M1[1][j]) * M2[i][1] +
                                   static_cast<double>(M1[2][j]) * M2[i][2]);
  return r;
}

TFloatVector MatrixTransformVector(const TFloatMatrix& M, const TFloatVector& V) {
  TFloatVector r{};
  for (int i = 0; i < 3; ++i)
    r[i] = static_cast<float>(static_cast<double>(M[0][i]) * V[0] +
                              static_cast<double>(M[1][i]) * V[1] +
                              static_cast<double>(M[2][i]) * V[2]);
  return r;
}

}  // namespace velvorin
