#pragma once
// Steps shared by the compositors of several source formats: depth conversion of
// channels, the plain weighted mixes, pixel traits, the table that undoes premultiplied
// alpha, and the HSL-mode compositing onto RGBA8 and RGB8 that the RGBA16 procedures
// reuse after narrowing their source.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "tessel/Bitmap.h"
#include "tessel/ChannelConversation.h"
#include "tessel/ChannelOperations16.h"
#include "tessel/ChannelOperations8.h"
#include "tessel/ColorTypes.h"
#include "tessel/Composite.h"
#include "tessel/InstructionSet.h"

namespace velvorin {

// Entry [c][a] at c * 256 + a: (c * 256) div (a + 1), low 8 bits kept.
extern const std::array<uint8_t, 65536> UnpremultiplyTable;
// Entry [a][da] at a * 256 + da: (a * 256) div (a + ((256 - a) * da) shr 8), the weight
// of a source of effective alpha a over a destination of alpha da (0 where the divisor is
// 0, a = da = 0, which no caller asks for). Replaces the division of 8-bit compositing.
extern const std::array<uint16_t, 65536> OverWeightTable;

// ---- Channel depth -----------------------------------------------------------------

// 16-bit value to 8 bits; values above 32768 (outside the contract) count as 32768.
inline uint32_t Narrow16(uint32_t V) { return Channel16To8Table[V < 32768 ? V : 32768]; }
inline uint32_t Widen8(uint32_t V) { return Channel8To16Table[V & 0xFF]; }

template <uint32_t FromFull, uint32_t ToFull>
inline uint32_t ConvertDepth(uint32_t V) {
  if constexpr (FromFull == ToFull) {
    return V;
  } else if constexpr (ToFull == 32768) {
    return Widen8(V);
  } else {
    return Narrow16(V);
  }
}

// Opacity of a source clamped to its scale, so no table is indexed past its end.
template <uint32_t Full>
inline uint32_t ClampOpacity(uint32_t M) {
  return M < Full ? M : Full;
}

// (D * 256 + (S - D) * W) shr 8 without special cases (W = 256 gives S exactly).
// Computed modulo 2^32: the true value is never negative, so the result is exact.
constexpr uint32_t PlainMix8(uint32_t D, uint32_t S, uint32_t W) {
  return (D * 256u + (S - D) * W) >> 8;
}
// (D * 32768 + (S - D) * W) shr 15.
constexpr uint32_t PlainMix16(uint32_t D, uint32_t S, uint32_t W) {
  return (D * 32768u + (S - D) * W) >> 15;
}
template <uint32_t Full>
constexpr uint32_t PlainMix(uint32_t D, uint32_t S, uint32_t W) {
  if constexpr (Full == 255) return PlainMix8(D, S, W); else return PlainMix16(D, S, W);
}
template <uint32_t Full>
constexpr uint32_t Mix(uint32_t X, uint32_t Y, uint32_t T) {
  if constexpr (Full == 255) return Mix8(X, Y, T); else return Mix16(X, Y, T);
}

// Weight of a source of effective alpha A over a destination of alpha Da (neither 0 nor
// full): (A * 256) div (A + ((256 - A) * Da) shr 8); it can reach 256 (32768).
template <uint32_t Full>
inline uint32_t OverWeight(uint32_t A, uint32_t Da) {
  if constexpr (Full == 255) {
    return OverWeightTable[(A & 0xFF) * 256 + (Da & 0xFF)];
  } else {
    return (A * 32768) / (A + (((32768 - A) * Da) >> 15));
  }
}
// New alpha of that source over that destination: Da + ((256 - Da) * A) shr 8.
template <uint32_t Full>
inline uint32_t OverAlpha(uint32_t A, uint32_t Da) {
  if constexpr (Full == 255) return Da + (((256 - Da) * A) >> 8);
  else return Da + (((32768 - Da) * A) >> 15);
}

// ---- Pixel traits ------------------------------------------------------------------

template <class TPixel>
struct TPixelTraits;
template <>
struct TPixelTraits<TColorGray8> {
  static constexpr bool IsGray = true, HasAlpha = false;
  static constexpr uint32_t Full = 255;
  static constexpr TTesselColorFormat Format = TTesselColorFormat::Gray8;
};
template <>
struct TPixelTraits<TColorGray16> {
  static constexpr bool IsGray = true, HasAlpha = false;
  static constexpr uint32_t Full = 32768;
  static constexpr TTesselColorFormat Format = TTesselColorFormat::Gray16;
};
template <>
struct TPixelTraits<TColorRGB8> {
  static constexpr bool IsGray = false, HasAlpha = false;
  static constexpr uint32_t Full = 255;
  static constexpr TTesselColorFormat Format = TTesselColorFormat::RGB8;
};
template <>
struct TPixelTraits<TColorRGBA8> {
  static constexpr bool IsGray = false, HasAlpha = true;
  static constexpr uint32_t Full = 255;
  static constexpr TTesselColorFormat Format = TTesselColorFormat::RGBA8;
};
template <>
struct TPixelTraits<TColorRGB16> {
  static constexpr bool IsGray = false, HasAlpha = false;
  static constexpr uint32_t Full = 32768;
  static constexpr TTesselColorFormat Format = TTesselColorFormat::RGB16;
};
template <>
struct TPixelTraits<TColorRGBA16> {
  static constexpr bool IsGray = false, HasAlpha = true;
  static constexpr uint32_t Full = 32768;
  static constexpr TTesselColorFormat Format = TTesselColorFormat::RGBA16;
};

// Grey of a pixel at its own depth: the value itself, or (R + G + B) div 3.
template <class TPixel>
inline uint32_t GreyOf(const TPixel& P) {
  if constexpr (TPixelTraits<TPixel>::IsGray) return P;
  else return (uint32_t(P.R) + P.G + P.B) / 3;
}

// D.c = Fn(D.c, S.c) for the colour channels B, G and R.
template <class TTarget, class TSource, class TFn>
inline void ForEachColor(TTarget& D, const TSource& S, TFn Fn) {
  using TChannel = std::remove_cvref_t<decltype(D.B)>;
  D.B = static_cast<TChannel>(Fn(uint32_t(D.B), uint32_t(S.B)));
  D.G = static_cast<TChannel>(Fn(uint32_t(D.G), uint32_t(S.G)));
  D.R = static_cast<TChannel>(Fn(uint32_t(D.R), uint32_t(S.R)));
}

// The alpha steps of a source of effective alpha A over a pixel with alpha: over a
// transparent pixel the source colours are copied with alpha A and false says the pixel is
// done; otherwise W is the weight of the source (up to 256 or 32768) and Alpha the new
// destination alpha, which the caller stores after mixing the colours.
template <class TPixel>
inline bool OverStep(const TPixel& F, TPixel& B, uint32_t A, uint32_t& W, uint32_t& Alpha) {
  constexpr uint32_t full = TPixelTraits<TPixel>::Full;
  using TChannel = std::remove_cvref_t<decltype(B.A)>;
  const uint32_t da = B.A;
  if (da == 0) {
    B = TPixel{F.B, F.G, F.R, static_cast<TChannel>(A)};
    return false;
  }
  if (da >= full) {
    W = A;
    Alpha = full;
  } else {
    W = OverWeight<full>(A, da);
    Alpha = OverAlpha<full>(A, da);
  }
  return true;
}

// ---- Sources without alpha (grey and RGB) -------------------------------------------

// The source converted to the target: its grey (averaged at the source depth) for a grey
// target, else its colour channels (grey repeated), each converted to the target depth.
template <class TSource, class TTarget>
struct TConvertedSource {
  static constexpr uint32_t From = TPixelTraits<TSource>::Full;
  static constexpr uint32_t To = TPixelTraits<TTarget>::Full;
  uint32_t B, G, R;
  explicit TConvertedSource(const TSource& S) {
    if constexpr (TPixelTraits<TTarget>::IsGray || TPixelTraits<TSource>::IsGray) {
      B = G = R = ConvertDepth<From, To>(GreyOf(S));
    } else {
      B = ConvertDepth<From, To>(S.B);
      G = ConvertDepth<From, To>(S.G);
      R = ConvertDepth<From, To>(S.R);
    }
  }
};

// Replaces the destination by the converted source; alpha full.
template <class TSource, class TTarget>
struct TOpaqueRaw {
  static void Combine(const TSource& F, TTarget& B, uint32_t) {
    const TConvertedSource<TSource, TTarget> s(F);
    using TChannel = std::conditional_t<TPixelTraits<TTarget>::Full == 255, uint8_t, uint16_t>;
    if constexpr (TPixelTraits<TTarget>::IsGray) {
      B = static_cast<TChannel>(s.G);
    } else {
      B.B = static_cast<TChannel>(s.B);
      B.G = static_cast<TChannel>(s.G);
      B.R = static_cast<TChannel>(s.R);
      if constexpr (TPixelTraits<TTarget>::HasAlpha) B.A = TPixelTraits<TTarget>::Full;
    }
  }
};

// Lays the converted source over the destination with the opacity M as its alpha.
template <class TSource, class TTarget>
struct TOpaqueBlend {
  static constexpr uint32_t Full = TPixelTraits<TTarget>::Full;
  using TChannel = std::conditional_t<Full == 255, uint8_t, uint16_t>;
  static void Combine(const TSource& F, TTarget& B, uint32_t M) {
    const TConvertedSource<TSource, TTarget> s(F);
    const uint32_t m = ConvertDepth<TPixelTraits<TSource>::Full, Full>(
        ClampOpacity<TPixelTraits<TSource>::Full>(M));
    if constexpr (TPixelTraits<TTarget>::IsGray) {
      B = static_cast<TChannel>(Mix<Full>(B, s.G, m));
    } else if constexpr (!TPixelTraits<TTarget>::HasAlpha) {
      ForEachColor(B, s, [m](uint32_t D, uint32_t C) { return Mix<Full>(D, C, m); });
    } else {
      const uint32_t da = B.A;
      uint32_t w = m;
      if (m == Full || da == 0) {
        B.A = static_cast<TChannel>(m);
        w = Full == 255 ? 256 : Full;  // takes the source exactly
      } else if (da < Full) {
        w = OverWeight<Full>(m, da);
        B.A = static_cast<TChannel>(OverAlpha<Full>(m, da));
      }
      ForEachColor(B, s, [w](uint32_t D, uint32_t C) { return PlainMix<Full>(D, C, w); });
    }
  }
};

// Raw within one format copies the run's bytes.
template <class TPixel>
void CopyLine(const void* Src, void* Dst, uint32_t Count, uint16_t, TTesselPersistent*) {
  std::memmove(Dst, Src, std::size_t(Count) * sizeof(TPixel));
}
template <class TPixel>
void SetCopyLine(TCompositeTables& Tables) {
  constexpr auto format = TPixelTraits<TPixel>::Format;
  Tables.SetLine(format, format, TTesselBlendMode::Raw, &CopyLine<TPixel>);
}

// Registers Raw and/or Blend of a source without alpha onto one target.
template <class TSource, class TTarget>
void SetOpaqueCells(TCompositeTables& Tables, bool Raw, bool Blend) {
  constexpr auto src = TPixelTraits<TSource>::Format, dst = TPixelTraits<TTarget>::Format;
  if (Raw) {
    SetCompositeCell<TSource, TTarget, TOpaqueRaw<TSource, TTarget>>(Tables, src, dst,
                                                                      TTesselBlendMode::Raw);
    if constexpr (std::is_same_v<TSource, TTarget>) SetCopyLine<TSource>(Tables);
  }
  if (Blend)
    SetCompositeCell<TSource, TTarget, TOpaqueBlend<TSource, TTarget>>(Tables, src, dst,
                                                                        TTesselBlendMode::Blend);
}

// ---- Premultiplied sources ---------------------------------------------------------

inline TColorRGBA8 Unpremultiply(const TColorRGBA8& P) {
  const uint8_t* row = UnpremultiplyTable.data() + P.A;
  return TColorRGBA8{row[P.B * 256], row[P.G * 256], row[P.R * 256], P.A};
}

// ---- HSL modes at 8 bits -----------------------------------------------------------

// Destination colour converted to HSL as backdrop, source colour as the record the
// operator changes, converted back. Each side computes only the components the mode keeps
// from it (the others would be overwritten or never read); the lightness is always there.
template <TTesselBlendMode Mode, class TColor>
inline TColor HSLBlendColor(const TColor& Source, const TColor& Backdrop) {
  using M = TTesselBlendMode;
  constexpr bool is8 = std::is_same_v<TColor, TColorRGB8>;
  constexpr double unit = is8 ? 0.00392156862745098 : 0.000030517578125;
  constexpr bool sourceH = Mode == M::Color || Mode == M::Hue;
  constexpr bool sourceS = Mode == M::Color || Mode == M::Saturation;
  float sh = 0, ss = 0, sl = 0, bh = 0, bs = 0, bl = 0;
  hsl_detail::RGBToHSLParts<sourceH, sourceS>(Source.R, Source.G, Source.B, unit, sh, ss, sl);
  hsl_detail::RGBToHSLParts<!sourceH, !sourceS>(Backdrop.R, Backdrop.G, Backdrop.B, unit, bh, bs,
                                                 bl);
  TColorHSL s{sh, ss, sl};
  HSLOperator<Mode>(TColorHSL{bh, bs, bl}, s);
  if constexpr (is8) return HSLToRGB8(s.H, s.S, s.L); else return HSLToRGB16(s.H, s.S, s.L);
}

template <TTesselBlendMode Mode>
inline TColorRGB8 HSLBlendColor8(const TColorRGB8& Source, const TColorRGB8& Backdrop) {
  return HSLBlendColor<Mode>(Source, Backdrop);
}

inline const TColorRGB8& ColorOf(const TColorRGBA8& P) {
  return *reinterpret_cast<const TColorRGB8*>(&P);
}

// The HSL-mode steps with the blended colour supplied by Colour(), which is asked only when
// it is needed and while B still holds the destination colour.
template <class TColorFn>
inline void CombineHSLRGBA8With(const TColorRGBA8& F, TColorRGBA8& B, uint32_t M,
                                TColorFn Colour) {
  if (F.A == 0) return;
  uint32_t w, alpha;
  if (!OverStep(F, B, MulDiv255Table[F.A * ClampOpacity<255>(M)], w, alpha)) return;
  if (w > 255) w = 255;
  const TColorRGB8 x = Colour();
  ForEachColor(B, x, [w](uint32_t D, uint32_t C) { return Mix8(D, C, w); });
  B.A = static_cast<uint8_t>(alpha);
}

template <class TColorFn>
inline void CombineHSLRGB8With(const TColorRGBA8& F, TColorRGB8& B, uint32_t M,
                               TColorFn Colour) {
  if (F.A == 0) return;
  const uint32_t w = MulDiv255Table[F.A * ClampOpacity<255>(M)];
  const TColorRGB8 x = Colour();
  ForEachColor(B, x, [w](uint32_t D, uint32_t C) { return Mix8(D, C, w); });
}

template <TTesselBlendMode Mode>
inline void CombineHSLRGBA8(const TColorRGBA8& F, TColorRGBA8& B, uint32_t M) {
  CombineHSLRGBA8With(F, B, M, [&] { return HSLBlendColor<Mode>(ColorOf(F), ColorOf(B)); });
}

template <TTesselBlendMode Mode>
inline void CombineHSLRGB8(const TColorRGBA8& F, TColorRGB8& B, uint32_t M) {
  CombineHSLRGB8With(F, B, M, [&] { return HSLBlendColor<Mode>(ColorOf(F), B); });
}

#if defined(__x86_64__)
// ---- HSL modes, four pixels at a time (AVX2) --------------------------------------------
// The conversions of tessel/ChannelConversation.h on four pixels in the lanes of double
// vectors: the same double operations in the same order, each stored value rounded to a
// float, and selections in place of branches, so every lane gives the scalar result.
namespace hsl_avx2 {

#define VELVORIN_AVX2_INLINE gnu::always_inline, gnu::target("avx2")

// The arithmetic below is written once for a vector of four lanes (__m256d) and for groups
// of N of them (TLanes): with groups every step is issued for all vectors back to back, so
// their independent chains overlap instead of running one after the other.
template <int N>
struct TLanes {
  __m256d V[N];
};
using TPair = TLanes<2>;
[[VELVORIN_AVX2_INLINE]] inline __m256d Part(__m256d V, int) { return V; }
template <int N>
[[VELVORIN_AVX2_INLINE]] inline __m256d Part(const TLanes<N>& V, int K) { return V.V[K]; }
template <class T>
constexpr int LanesOf = 0;
template <int N>
constexpr int LanesOf<TLanes<N>> = N;
template <class... T>
constexpr int GroupOf = std::max({LanesOf<T>...});

// Result of Op on each vector of the groups (or on the single vectors).
#define VELVORIN_EACH(Op, ...)                                                                \
  if constexpr (n == 2) {                                                                    \
    constexpr int k0 = 0, k1 = 1;                                                            \
    return TLanes<2>{{Op(k0, __VA_ARGS__), Op(k1, __VA_ARGS__)}};                             \
  } else if constexpr (n == 4) {                                                             \
    constexpr int k0 = 0, k1 = 1, k2 = 2, k3 = 3;                                            \
    return TLanes<4>{{Op(k0, __VA_ARGS__), Op(k1, __VA_ARGS__), Op(k2, __VA_ARGS__), Op(k3, __VA_ARGS__)}}; \
  }

#define VELVORIN_LANEWISE(Name, Expression)                                                  \
  template <class X, class Y>                                                                \
  [[VELVORIN_AVX2_INLINE]] inline auto Name(const X& x, const Y& y) {                         \
    constexpr int n = GroupOf<X, Y>;                                                         \
    if constexpr (n == 0) {                                                                  \
      return Expression;                                                                     \
    } else {                                                                                 \
      VELVORIN_EACH(VELVORIN_BINARY_PART, Name, x, y)                                        \
    }                                                                                        \
  }
#define VELVORIN_BINARY_PART(K, Name, x, y) Name(Part(x, K), Part(y, K))
VELVORIN_LANEWISE(Add, _mm256_add_pd(x, y))
VELVORIN_LANEWISE(Sub, _mm256_sub_pd(x, y))
VELVORIN_LANEWISE(Mul, _mm256_mul_pd(x, y))
VELVORIN_LANEWISE(Div, _mm256_div_pd(x, y))
VELVORIN_LANEWISE(Max, _mm256_max_pd(x, y))
VELVORIN_LANEWISE(Min, _mm256_min_pd(x, y))
VELVORIN_LANEWISE(AndNot, _mm256_andnot_pd(x, y))
VELVORIN_LANEWISE(Less, _mm256_cmp_pd(x, y, _CMP_LT_OQ))
VELVORIN_LANEWISE(LessEqual, _mm256_cmp_pd(x, y, _CMP_LE_OQ))
VELVORIN_LANEWISE(Equal, _mm256_cmp_pd(x, y, _CMP_EQ_OQ))
#undef VELVORIN_LANEWISE
#undef VELVORIN_BINARY_PART

// Y where Mask is set, else X.
template <class X, class Y, class Mask>
[[VELVORIN_AVX2_INLINE]] inline auto Select(const X& A, const Y& B, const Mask& M) {
  constexpr int n = GroupOf<X, Y, Mask>;
  if constexpr (n == 0) {
    return _mm256_blendv_pd(A, B, M);
  } else {
#define VELVORIN_SELECT_PART(K, x, y, m) _mm256_blendv_pd(Part(x, K), Part(y, K), Part(m, K))
    VELVORIN_EACH(VELVORIN_SELECT_PART, A, B, M)
#undef VELVORIN_SELECT_PART
  }
}

#define VELVORIN_UNARY(Name, Expression)                                                     \
  template <class X>                                                                         \
  [[VELVORIN_AVX2_INLINE]] inline auto Name(const X& x) {                                     \
    constexpr int n = GroupOf<X>;                                                            \
    if constexpr (n == 0) {                                                                  \
      return Expression;                                                                     \
    } else {                                                                                 \
      VELVORIN_EACH(VELVORIN_UNARY_PART, Name, x)                                            \
    }                                                                                        \
  }
#define VELVORIN_UNARY_PART(K, Name, x) Name(Part(x, K))
VELVORIN_UNARY(F, _mm256_cvtps_pd(_mm256_cvtpd_ps(x)))
VELVORIN_UNARY(Floor, _mm256_floor_pd(x))
VELVORIN_UNARY(RoundEven, _mm256_round_pd(x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC))
#undef VELVORIN_UNARY
#undef VELVORIN_UNARY_PART
#undef VELVORIN_EACH

// Whole lane values to 32-bit integers: four from a vector, eight from each pair of a group.
template <int N>
struct TInts {
  __m256i V[N];
};
[[VELVORIN_AVX2_INLINE]] inline __m128i ToInt32(__m256d V) { return _mm256_cvtpd_epi32(V); }
template <int N>
[[VELVORIN_AVX2_INLINE]] inline TInts<N / 2> ToInt32(const TLanes<N>& V) {
  TInts<N / 2> r;
  for (int k = 0; k < N / 2; ++k)
    r.V[k] = _mm256_set_m128i(_mm256_cvtpd_epi32(V.V[2 * k + 1]), _mm256_cvtpd_epi32(V.V[2 * k]));
  return r;
}
[[VELVORIN_AVX2_INLINE]] inline __m256d Set(double V) { return _mm256_set1_pd(V); }
[[VELVORIN_AVX2_INLINE]] inline __m256d Zero() { return _mm256_setzero_pd(); }

// R, G, B hold channel values (integers) of the pixels.
template <bool NeedH, bool NeedS, class T>
[[VELVORIN_AVX2_INLINE]] inline void RGBToHSL(const T& R, const T& G, const T& B, double Unit, T& H, T& S,
                                              T& L) {
  const __m256d unit = Set(Unit);
  const T r = F(Mul(R, unit));
  const T g = F(Mul(G, unit));
  const T b = F(Mul(B, unit));
  const T mx = Max(r, Max(g, b));
  const T mn = Min(r, Min(g, b));
  const T sum = Add(mx, mn);
  L = F(Mul(sum, Set(0.5)));
  if constexpr (!NeedH && !NeedS) return;
  const T grey = Equal(mx, mn);
  const T d = Sub(mx, mn);  // kept in double, as in the scalar code
  if constexpr (NeedS) {
    // The branch picks the divisor first: one division instead of two.
    const T divisor = Select(Sub(Sub(Set(2.0), mx), mn), sum, Less(L, Set(0.5)));
    S = AndNot(grey, F(Div(d, divisor)));
  }
  if constexpr (NeedH) {
    // The branch picks numerator and offset first: one division instead of three
    // (adding the red branch's offset 0.0 changes no value that is kept).
    const T gMax = Equal(g, mx), rMax = Equal(r, mx);
    const T numerator = Select(Select(Sub(r, g), Sub(b, r), gMax), Sub(g, b), rMax);
    const T offset = Select(Select(Set(4.0), Set(2.0), gMax), Zero(), rMax);
    T h = F(Add(Div(numerator, d), offset));
    h = F(Div(h, Set(6.0)));
    // h is a float already, so rounding after the selection gives the same values.
    h = F(Select(h, Add(h, Set(1.0)), Less(h, Zero())));
    H = AndNot(grey, h);
  }
}

template <class T>
[[VELVORIN_AVX2_INLINE]] inline T Channel(const T& V, double Scale) {
  return Min(Max(RoundEven(Mul(V, Set(Scale))), Zero()), Set(Scale));
}

template <class T>
[[VELVORIN_AVX2_INLINE]] inline T HueToChannel(const T& P, const T& Q, const T& Hue) {
  T t = F(Hue);
  t = F(Sub(t, Floor(t)));
  const T span = Sub(Q, P);
  const T rising = Add(P, Mul(Mul(span, Set(6.0)), t));
  const T falling = Add(P, Mul(Mul(span, Sub(Set(0.6666666666666666), t)), Set(6.0)));
  T v = Select(P, falling, Less(Mul(Set(3.0), t), Set(2.0)));
  v = Select(v, Q, Less(Mul(Set(2.0), t), Set(1.0)));
  // P and Q are floats already: one rounding of the selected value is the scalar result.
  return F(Select(v, rising, Less(Mul(Set(6.0), t), Set(1.0))));
}

// RGB receives the channels R, G, B of the pixels as 32-bit integers.
template <class T, class TInt>
[[VELVORIN_AVX2_INLINE]] inline void HSLToRGB(const T& H, const T& S, const T& L, double Scale, TInt (&RGB)[3]) {
  const T Q = F(Select(Sub(Add(L, S), Mul(L, S)), Mul(L, Add(Set(1.0), S)), LessEqual(L, Set(0.5))));
  const T P = F(Sub(Mul(Set(2.0), L), Q));
  const __m256d third = Set(0.3333333333333333);
  const T grey = Equal(S, Zero());
  const T greyValue = Channel(L, Scale);
  const T channels[3] = {HueToChannel(P, Q, Add(H, third)), HueToChannel(P, Q, H),
                         HueToChannel(P, Q, Sub(H, third))};
  for (int c = 0; c < 3; ++c) RGB[c] = ToInt32(Select(Channel(channels[c], Scale), greyValue, grey));
}

// Blended colours; each array holds the channels R, G, B.
template <TTesselBlendMode Mode, bool Wide, class T, class TInt>
[[VELVORIN_AVX2_INLINE]] inline void BlendColors(const T (&Source)[3], const T (&Backdrop)[3], TInt (&Result)[3]) {
  using M = TTesselBlendMode;
  constexpr double unit = Wide ? 0.000030517578125 : 0.00392156862745098;
  constexpr bool sourceH = Mode == M::Color || Mode == M::Hue;
  constexpr bool sourceS = Mode == M::Color || Mode == M::Saturation;
  T sh{}, ss{}, sl{}, bh{}, bs{}, bl{};
  RGBToHSL<sourceH, sourceS>(Source[0], Source[1], Source[2], unit, sh, ss, sl);
  RGBToHSL<!sourceH, !sourceS>(Backdrop[0], Backdrop[1], Backdrop[2], unit, bh, bs, bl);
  if constexpr (Mode == M::Color) sl = bl;
  if constexpr (Mode == M::Hue) ss = bs, sl = bl;
  if constexpr (Mode == M::Saturation) sh = bh, sl = bl;
  if constexpr (Mode == M::Luminance) sh = bh, ss = bs;
  HSLToRGB(sh, ss, sl, Wide ? 32768.0 : 255.0, Result);
}

// Line procedure of an HSL cell whose source and target have the same depth: colours of
// four pixels at a time, then each pixel's alpha steps and mix through the kernel.
template <class TSource, class TTarget, class TKernel, TTesselBlendMode Mode>
[[gnu::target("avx2")]] void Line(const void* Src, void* Dst, uint32_t Count, uint16_t M,
                                  TTesselPersistent*) {
  constexpr bool wide = TPixelTraits<TTarget>::Full == 32768;
  using TColor = std::conditional_t<wide, TColorRGB16, TColorRGB8>;
  using TChannel = std::remove_cvref_t<decltype(TColor::B)>;
  const auto* s = static_cast<const TSource*>(Src);
  auto* d = static_cast<TTarget*>(Dst);
  uint32_t i = 0;
  for (; i + 4 <= Count; i += 4) {
    alignas(16) int32_t source[12], backdrop[12], x[12];
    for (int k = 0; k < 4; ++k) {
      source[k] = s[i + k].R, source[4 + k] = s[i + k].G, source[8 + k] = s[i + k].B;
      backdrop[k] = d[i + k].R, backdrop[4 + k] = d[i + k].G, backdrop[8 + k] = d[i + k].B;
    }
    __m256d sv[3], bv[3];
    __m128i xv[3];
    for (int c = 0; c < 3; ++c) {
      sv[c] = _mm256_cvtepi32_pd(_mm_load_si128((const __m128i*)(source + 4 * c)));
      bv[c] = _mm256_cvtepi32_pd(_mm_load_si128((const __m128i*)(backdrop + 4 * c)));
    }
    BlendColors<Mode, wide>(sv, bv, xv);
    for (int c = 0; c < 3; ++c) _mm_store_si128((__m128i*)(x + 4 * c), xv[c]);
    for (int k = 0; k < 4; ++k)
      TKernel::CombineWith(s[i + k], d[i + k], M, TColor{TChannel(x[8 + k]), TChannel(x[4 + k]), TChannel(x[k])});
  }
  for (; i < Count; ++i) TKernel::Combine(s[i], d[i], M);
}

// Lightness of 8-bit pixels from their largest and smallest channels.
template <class T>
[[VELVORIN_AVX2_INLINE]] inline T Lightness(const T& Max, const T& Min) {
  const __m256d unit = Set(0.00392156862745098);
  return F(Mul(Add(F(Mul(Max, unit)), F(Mul(Min, unit))), Set(0.5)));
}

// Colour mode at 8 bits: hue and saturation of the source with the lightness L.
template <class T, class TInt>
[[VELVORIN_AVX2_INLINE]] inline void ColorOver(const T (&Source)[3], const T& L, TInt (&Result)[3]) {
  T h, s, l;
  RGBToHSL<true, true>(Source[0], Source[1], Source[2], 0.00392156862745098, h, s, l);
  HSLToRGB(h, s, L, 255.0, Result);
}

// ---- Eight RGBA8 sources onto RGBA8 or RGB8, whole vectors in and out --------------------

// Eight destination pixels, each in a 32-bit lane as B | G << 8 | R << 16 (| A << 24).
template <class TTarget>
[[VELVORIN_AVX2_INLINE]] inline __m256i LoadPixels(const TTarget* P) {
  if constexpr (std::is_same_v<TTarget, TColorRGBA8>) {
    return _mm256_loadu_si256((const __m256i*)P);
  } else {
    // 24 bytes: the four pixels of each half moved to the start of their 128-bit lane.
    const __m256i bytes = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128((const __m128i*)P)),
        _mm_loadl_epi64((const __m128i*)((const uint8_t*)P + 16)), 1);
    const __m256i spread = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6));
    const __m128i lane = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
    return _mm256_shuffle_epi8(spread, _mm256_broadcastsi128_si256(lane));
  }
}

template <class TTarget>
[[VELVORIN_AVX2_INLINE]] inline void StorePixels(TTarget* P, __m256i V) {
  if constexpr (std::is_same_v<TTarget, TColorRGBA8>) {
    _mm256_storeu_si256((__m256i*)P, V);
  } else {
    const __m128i lane = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128);
    const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(V, _mm256_broadcastsi128_si256(lane)),
                                                       _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    _mm_storeu_si128((__m128i*)P, _mm256_castsi256_si128(packed));
    _mm_storel_epi64((__m128i*)((uint8_t*)P + 16), _mm256_extracti128_si256(packed, 1));
  }
}

[[VELVORIN_AVX2_INLINE]] inline TPair ToDouble(__m256i V) {
  return {_mm256_cvtepi32_pd(_mm256_castsi256_si128(V)), _mm256_cvtepi32_pd(_mm256_extracti128_si256(V, 1))};
}

[[VELVORIN_AVX2_INLINE]] inline __m256i Byte(__m256i V, int Shift) {
  return _mm256_and_si256(_mm256_srli_epi32(V, Shift), _mm256_set1_epi32(0xFF));
}

// Mix8 in every lane: T = 255 gives Y; the formula gives X for T = 0 by itself.
[[VELVORIN_AVX2_INLINE]] inline __m256i Mix(__m256i X, __m256i Y, __m256i T) {
  const __m256i v = _mm256_srli_epi32(
      _mm256_add_epi32(_mm256_slli_epi32(X, 8), _mm256_mullo_epi32(_mm256_sub_epi32(Y, X), T)), 8);
  return _mm256_blendv_epi8(v, Y, _mm256_cmpeq_epi32(T, _mm256_set1_epi32(255)));
}

template <class TTarget, TTesselBlendMode Mode, int Blocks>
[[VELVORIN_AVX2_INLINE]] inline void Step8(const TColorRGBA8* S, TTarget* D, __m256i Opacity) {
  __m256i sp[Blocks], dp[Blocks], sc[Blocks][3], dc[Blocks][3];
  TLanes<2 * Blocks> sv[3], dv[3];
  for (int b = 0; b < Blocks; ++b) {
    sp[b] = _mm256_loadu_si256((const __m256i*)(S + 8 * b));
    dp[b] = LoadPixels(D + 8 * b);
    for (int c = 0; c < 3; ++c) {
      sc[b][c] = Byte(sp[b], 16 - 8 * c);
      dc[b][c] = Byte(dp[b], 16 - 8 * c);
      const TPair sh = ToDouble(sc[b][c]), dh = ToDouble(dc[b][c]);
      sv[c].V[2 * b] = sh.V[0], sv[c].V[2 * b + 1] = sh.V[1];
      dv[c].V[2 * b] = dh.V[0], dv[c].V[2 * b + 1] = dh.V[1];
    }
  }
  TInts<Blocks> x[3];
  if constexpr (Mode == TTesselBlendMode::Color) {
    // Only the backdrop's lightness is kept; it depends on its extreme channels alone, and
    // the rounded fractions keep the order of the channels, so the extremes are taken
    // before the conversion, eight pixels at once.
    TLanes<2 * Blocks> mx, mn;
    for (int b = 0; b < Blocks; ++b) {
      const TPair hx = ToDouble(_mm256_max_epi32(dc[b][0], _mm256_max_epi32(dc[b][1], dc[b][2])));
      const TPair hn = ToDouble(_mm256_min_epi32(dc[b][0], _mm256_min_epi32(dc[b][1], dc[b][2])));
      mx.V[2 * b] = hx.V[0], mx.V[2 * b + 1] = hx.V[1];
      mn.V[2 * b] = hn.V[0], mn.V[2 * b + 1] = hn.V[1];
    }
    ColorOver(sv, Lightness(mx, mn), x);
  } else {
    BlendColors<Mode, false>(sv, dv, x);
  }
  for (int b = 0; b < Blocks; ++b) {
    const __m256i fa = _mm256_srli_epi32(sp[b], 24);
    // (F.A * M) div 255 as (product * 32897) shr 23, exact for products up to 255 * 255.
    const __m256i a = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_mullo_epi32(fa, Opacity), _mm256_set1_epi32(32897)), 23);
    __m256i w = a, alpha = _mm256_set1_epi32(255);
    __m256i empty = _mm256_setzero_si256();
    if constexpr (TPixelTraits<TTarget>::HasAlpha) {
      const __m256i da = _mm256_srli_epi32(dp[b], 24);
      empty = _mm256_cmpeq_epi32(da, _mm256_setzero_si256());
      const __m256i middle = _mm256_xor_si256(_mm256_or_si256(empty, _mm256_cmpeq_epi32(da, _mm256_set1_epi32(255))),
                                              _mm256_set1_epi32(-1));
      // Only the lanes of a partly covered destination read the weight table.
      const __m256i index = _mm256_slli_epi32(_mm256_add_epi32(_mm256_slli_epi32(a, 8), da), 1);
      const __m256i over = _mm256_min_epu32(
          _mm256_and_si256(_mm256_mask_i32gather_epi32(_mm256_setzero_si256(), (const int*)OverWeightTable.data(),
                                                       index, middle, 1),
                           _mm256_set1_epi32(0xFFFF)),
          _mm256_set1_epi32(255));
      w = _mm256_blendv_epi8(a, over, middle);
      const __m256i overAlpha =
          _mm256_add_epi32(da, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(_mm256_set1_epi32(256), da), a), 8));
      alpha = _mm256_blendv_epi8(alpha, overAlpha, middle);
    }
    __m256i out = _mm256_slli_epi32(alpha, 24);
    out = _mm256_or_si256(out, _mm256_slli_epi32(Mix(dc[b][0], x[0].V[b], w), 16));
    out = _mm256_or_si256(out, _mm256_slli_epi32(Mix(dc[b][1], x[1].V[b], w), 8));
    out = _mm256_or_si256(out, Mix(dc[b][2], x[2].V[b], w));
    if constexpr (TPixelTraits<TTarget>::HasAlpha) {
      // Over a transparent pixel the source colours are copied with alpha a; a transparent
      // source leaves the pixel as it was.
      const __m256i copied = _mm256_or_si256(_mm256_and_si256(sp[b], _mm256_set1_epi32(0xFFFFFF)), _mm256_slli_epi32(a, 24));
      out = _mm256_blendv_epi8(out, copied, empty);
      out = _mm256_blendv_epi8(out, dp[b], _mm256_cmpeq_epi32(fa, _mm256_setzero_si256()));
    }
    StorePixels(D + 8 * b, out);
  }
}

// Line procedure of an HSL cell from RGBA8 onto RGBA8 or RGB8, sixteen pixels per step (then
// eight); the alpha steps and the mix run in the vectors too, the remaining pixels go
// through the kernel.
template <class TTarget, class TKernel, TTesselBlendMode Mode>
[[gnu::target("avx2")]] void Line8(const void* Src, void* Dst, uint32_t Count, uint16_t M,
                                   TTesselPersistent*) {
  const auto* s = static_cast<const TColorRGBA8*>(Src);
  auto* d = static_cast<TTarget*>(Dst);
  const __m256i opacity = _mm256_set1_epi32(int(ClampOpacity<255>(M)));
  uint32_t i = 0;
  for (; i + 16 <= Count; i += 16) Step8<TTarget, Mode, 2>(s + i, d + i, opacity);
  for (; i + 8 <= Count; i += 8) Step8<TTarget, Mode, 1>(s + i, d + i, opacity);
  for (; i < Count; ++i) TKernel::Combine(s[i], d[i], M);
}

#undef VELVORIN_AVX2_INLINE

}  // namespace hsl_avx2
#endif

// Puts the four-pixel HSL line procedures into the line cells of the four HSL modes when
// the processor has AVX2; the pixel cells keep the one-pixel procedures.
template <class TSource, class TTarget, template <TTesselBlendMode> class TKernel>
void SetHSLLinesAvx2(TCompositeTables& Tables) {
#if defined(__x86_64__)
  if (InstructionSet() < TTesselInstructionSet::AVX2) return;
  constexpr auto src = TPixelTraits<TSource>::Format, dst = TPixelTraits<TTarget>::Format;
  using M = TTesselBlendMode;
  const auto set = [&]<M Mode>() {
    if constexpr (TPixelTraits<TTarget>::Full == 255 && std::is_same_v<TSource, TColorRGBA8>)
      Tables.SetLine(src, dst, Mode, &hsl_avx2::Line8<TTarget, TKernel<Mode>, Mode>);
    else
      Tables.SetLine(src, dst, Mode, &hsl_avx2::Line<TSource, TTarget, TKernel<Mode>, Mode>);
  };
  set.template operator()<M::Color>();
  set.template operator()<M::Hue>();
  set.template operator()<M::Saturation>();
  set.template operator()<M::Luminance>();
#endif
}

// The same steps with the HSL operator passed at run time (full conversions on both
// sides); nothing when Operator is nullptr.
void CombineHSLRGBA8(const TColorRGBA8& F, TColorRGBA8& B, uint8_t M, THSLOperator Operator);
void CombineHSLRGB8(const TColorRGBA8& F, TColorRGB8& B, uint8_t M, THSLOperator Operator);

}  // namespace velvorin
