#include "tessel/LowLevel.h"

#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velvorin {

namespace {

void MoveDefault(const void* source, void* dest, std::ptrdiff_t count) {
  if (count > 0) std::memmove(dest, source, static_cast<size_t>(count));
}

// Long runs on a 4-byte aligned target: single cells up to the next 16-byte boundary
// (four when already on one), then 16-byte blocks, then the remaining cells. Other
// targets are written cell by cell.
void Fill32Default(void* dest, std::ptrdiff_t count, uint32_t value) {
  auto* p = static_cast<uint32_t*>(dest);
#if defined(__SSE2__)
  const auto address = reinterpret_cast<uintptr_t>(p);
  if (count >= 32 && (address & 3) == 0) {
    for (auto head = static_cast<std::ptrdiff_t>((16 - (address & 15)) / 4); head > 0; --head) {
      *p++ = value;
      --count;
    }
    const __m128i block = _mm_set1_epi32(static_cast<int>(value));
    for (; count >= 4; count -= 4, p += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p), block);
  }
#endif
  if ((reinterpret_cast<uintptr_t>(p) & 3) != 0) {
    for (; count > 0; --count, ++p) std::memcpy(p, &value, sizeof value);
    return;
  }
  for (; count > 0; --count) *p++ = value;
}

int32_t MaxIntDefault(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t MinIntDefault(int32_t a, int32_t b) { return a < b ? a : b; }
float MaxFloatDefault(float a, float b) { return a > b ? a : b; }
float MinFloatDefault(float a, float b) { return a < b ? a : b; }

float LightLevelDefault(TVector2 a, TVector2 b) {
  const double dot = static_cast<double>(a.X) * b.X + static_cast<double>(a.Y) * b.Y;
  return static_cast<float>((dot + 1.0) * 100.0);
}

// Out-of-range values saturate instead of invoking undefined conversions.
int32_t ToInt32(double v) {
  if (!(v > static_cast<double>(INT32_MIN))) return v == v ? INT32_MIN : 0;
  if (v > static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

int32_t FloorDefault(float v) { return ToInt32(std::floor(static_cast<double>(v))); }
int32_t CeilDefault(float v) { return ToInt32(std::ceil(static_cast<double>(v))); }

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

double Det2(double a, double b, double c, double d) { return a * d - b * c; }

}  // namespace

float Determinant2(float a, float b, float c, float d) { return static_cast<float>(Det2(a, b, c, d)); }

float Determinant3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2,
                   float c3) {
  const double result = static_cast<double>(a1) * Det2(b2, b3, c2, c3) -
                        static_cast<double>(b1) * Det2(a2, a3, c2, c3) +
                        static_cast<double>(c1) * Det2(a2, a3, b2, b3);
  return static_cast<float>(result);
}

float MatrixDeterminant(const TFloatMatrix& m) {
  return Determinant3(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2],
                      m[2][2]);
}

void MatrixAdjoint(TFloatMatrix& m) {
  const TFloatMatrix o = m;
  auto cofactor = [](double a, double b, double c, double d) { return static_cast<float>(Det2(a, b, c, d)); };
  m[0][0] = cofactor(o[1][1], o[1][2], o[2][1], o[2][2]);
  m[0][1] = -cofactor(o[0][1], o[0][2], o[2][1], o[2][2]);
  m[0][2] = cofactor(o[0][1], o[0][2], o[1][1], o[1][2]);
  m[1][0] = -cofactor(o[1][0], o[1][2], o[2][0], o[2][2]);
  m[1][1] = cofactor(o[0][0], o[0][2], o[2][0], o[2][2]);
  m[1][2] = -cofactor(o[0][0], o[0][2], o[1][0], o[1][2]);
  m[2][0] = cofactor(o[1][0], o[1][1], o[2][0], o[2][1]);
  m[2][1] = -cofactor(o[0][0], o[0][1], o[2][0], o[2][1]);
  m[2][2] = cofactor(o[0][0], o[0][1], o[1][0], o[1][1]);
}

void MatrixScale(TFloatMatrix& m, float factor) {
  for (auto& row : m)
    for (float& e : row) e = static_cast<float>(static_cast<double>(e) * factor);
}

void MatrixInvert(TFloatMatrix& m) {
  const float d = MatrixDeterminant(m);
  if (std::fabs(static_cast<double>(d)) < 1e-5) {
    m = IdentityMatrix;
    return;
  }
  MatrixAdjoint(m);
  MatrixScale(m, static_cast<float>(1.0 / d));
}

TFloatMatrix MatrixMultiply(const TFloatMatrix& m1, const TFloatMatrix& m2) {
  TFloatMatrix r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[i][j] = static_cast<float>(static_cast<double>(m1[0][j]) * m2[i][0] +
                                   static_cast<double>(m1[1][j]) * m2[i][1] +
                                   static_cast<double>(m1[2][j]) * m2[i][2]);
  return r;
}

TFloatVector MatrixTransformVector(const TFloatMatrix& m, const TFloatVector& v) {
  TFloatVector r{};
  for (int i = 0; i < 3; ++i)
    r[i] = static_cast<float>(static_cast<double>(m[0][i]) * v[0] +
                              static_cast<double>(m[1][i]) * v[1] +
                              static_cast<double>(m[2][i]) * v[2]);
  return r;
}

}  // namespace velvorin
