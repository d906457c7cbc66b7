#include "document/bitmap/Linear.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "document/bitmap/Helper.h"
#include "platform/Format.h"
#include "services/StartupShutdown.h"
#include "tessel/InstructionSet.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace velvorin {

namespace {

using F = TTesselColorFormat;

template <class TChannel, int Channels, bool Alpha>
class TBilinear {
 public:
  static constexpr double Max = sizeof(TChannel) == 1 ? 255 : 32768;

  TBilinear(const TRect& SrcClip, const uint8_t* Color) : FClip(SrcClip), FColor(Color) {}

  void operator()(const TTransformSource& Source, const TPoint& P, uint8_t* Pixel) const {
    const int32_t x0 = P.X >> 8, y0 = P.Y >> 8;
    // Fractions in 255ths: the largest one, 255/256, counts as the whole step.
    const double fx = float(P.X & 255) / 255.0f, fy = float(P.Y & 255) / 255.0f;
    const TChannel* n00 = Neighbour(Source, x0, y0);
    const TChannel* n10 = Neighbour(Source, x0 + 1, y0);
    const TChannel* n01 = Neighbour(Source, x0, y0 + 1);
    const TChannel* n11 = Neighbour(Source, x0 + 1, y0 + 1);
    auto blend = [&](double C00, double C10, double C01, double C11) {
      return (1 - fy) * ((1 - fx) * C00 + fx * C10) + fy * ((1 - fx) * C01 + fx * C11);
    };
    auto* out = reinterpret_cast<TChannel*>(Pixel);
    if constexpr (!Alpha) {
      for (int c = 0; c < Channels; ++c) out[c] = Round(blend(n00[c], n10[c], n01[c], n11[c]));
    } else {
      constexpr int a = Channels - 1;
      const double alpha = blend(n00[a], n10[a], n01[a], n11[a]);
      out[a] = Round(alpha);
      for (int c = 0; c < a; ++c) {
        // Without coverage the colour means nothing: leave no stale bytes in it.
        out[c] = out[a] == 0 ? TChannel(0)
                             : Round(blend(double(n00[c]) * n00[a], double(n10[c]) * n10[a],
                                           double(n01[c]) * n01[a], double(n11[c]) * n11[a]) /
                                     alpha);
      }
    }
  }

 private:
  // Halves to even, as nearbyint in the default rounding mode, without its library call:
  // adding and taking away 2^52 leaves a whole number of a value in [0, 2^52].
  static TChannel Round(double V) {
    if (!(V > 0)) return 0;
    if (V >= Max) return TChannel(Max);
    const double shifted = V + 0x1p52;
    return TChannel(shifted - 0x1p52);
  }

  const TChannel* Neighbour(const TTransformSource& Source, int32_t X, int32_t Y) const {
    if (X < FClip.Left || X >= FClip.Right || Y < FClip.Top || Y >= FClip.Bottom)
      return reinterpret_cast<const TChannel*>(FColor);
    return reinterpret_cast<const TChannel*>(Source.At(X, Y));
  }

  TRect FClip;
  const uint8_t* FColor;
};

#if defined(__x86_64__)
// --- the same sample four channels at a time ---
//
// The lanes hold one pixel's channels (alpha, or a padding lane, last) as doubles and
// take the scalar rule's operations in its order, each rounded as the scalar one is
// (no contraction into fused products), so every pixel has the scalar sample's bits.
// The AVX2 procedure holds the four lanes in one register (a GCC vector), the SSE2 one
// in two (TPairLanes): the compiler splits a 32-byte GCC vector for SSE2 only by going
// through memory lane by lane.

using TLanes = double __attribute__((vector_size(32)));
// The lane helpers are always inlined into one level's row procedure: no call passes
// the four-double vector, so the ABI note about it does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

struct TPairLanes {
  __m128d Lo, Hi;
};
[[gnu::always_inline]] inline TPairLanes operator+(TPairLanes A, TPairLanes B) {
  return {_mm_add_pd(A.Lo, B.Lo), _mm_add_pd(A.Hi, B.Hi)};
}
[[gnu::always_inline]] inline TPairLanes operator-(TPairLanes A, TPairLanes B) {
  return {_mm_sub_pd(A.Lo, B.Lo), _mm_sub_pd(A.Hi, B.Hi)};
}
[[gnu::always_inline]] inline TPairLanes operator*(TPairLanes A, TPairLanes B) {
  return {_mm_mul_pd(A.Lo, B.Lo), _mm_mul_pd(A.Hi, B.Hi)};
}
[[gnu::always_inline]] inline TPairLanes operator/(TPairLanes A, TPairLanes B) {
  return {_mm_div_pd(A.Lo, B.Lo), _mm_div_pd(A.Hi, B.Hi)};
}

// The operations the sample takes beyond arithmetic, for each lane type.
template <class V>
struct TLaneOps;

template <>
struct TLaneOps<TLanes> {
  typedef int32_t TWhole __attribute__((vector_size(16)));
  [[gnu::always_inline]] static TLanes Splat(double D) { return TLanes{} + D; }
  [[gnu::always_inline]] static TLanes Load(const double* D) {
    TLanes v;
    std::memcpy(&v, D, sizeof v);
    return v;
  }
  [[gnu::always_inline]] static TLanes FromWhole(__m128i W) { return __builtin_convertvector(TWhole(W), TLanes); }
  [[gnu::always_inline]] static __m128i ToWhole(TLanes V) { return __m128i(__builtin_convertvector(V, TWhole)); }
  [[gnu::always_inline]] static double Last(TLanes V) { return V[3]; }
  [[gnu::always_inline]] static void SetLast(TLanes& V, double D) { V[3] = D; }
  // Alpha in the colour lanes, 1 in the alpha lane.
  [[gnu::always_inline]] static TLanes AlphaWeights(TLanes C) {
    TLanes a = __builtin_shufflevector(C, C, 3, 3, 3, 3);
    a[3] = 1.0;
    return a;
  }
  // 0 for anything not above 0 (NaN too), Top from Top on.
  [[gnu::always_inline]] static TLanes Clamp(TLanes V, double Top) {
    const TLanes zero = Splat(0.0), top = Splat(Top);
    V = V > zero ? V : zero;
    return V >= top ? top : V;
  }
};

template <>
struct TLaneOps<TPairLanes> {
  [[gnu::always_inline]] static TPairLanes Splat(double D) { return {_mm_set1_pd(D), _mm_set1_pd(D)}; }
  [[gnu::always_inline]] static TPairLanes Load(const double* D) { return {_mm_loadu_pd(D), _mm_loadu_pd(D + 2)}; }
  [[gnu::always_inline]] static TPairLanes FromWhole(__m128i W) {
    return {_mm_cvtepi32_pd(W), _mm_cvtepi32_pd(_mm_shuffle_epi32(W, _MM_SHUFFLE(3, 2, 3, 2)))};
  }
  [[gnu::always_inline]] static __m128i ToWhole(TPairLanes V) { return _mm_unpacklo_epi64(_mm_cvtpd_epi32(V.Lo), _mm_cvtpd_epi32(V.Hi)); }
  [[gnu::always_inline]] static double Last(TPairLanes V) { return _mm_cvtsd_f64(_mm_unpackhi_pd(V.Hi, V.Hi)); }
  [[gnu::always_inline]] static void SetLast(TPairLanes& V, double D) { V.Hi = _mm_unpacklo_pd(V.Hi, _mm_set_sd(D)); }
  [[gnu::always_inline]] static TPairLanes AlphaWeights(TPairLanes C) {
    const __m128d a = _mm_unpackhi_pd(C.Hi, C.Hi);
    return {a, _mm_unpacklo_pd(a, _mm_set_sd(1.0))};
  }
  // maxpd gives its second operand when either is NaN, minpd when they are equal.
  [[gnu::always_inline]] static TPairLanes Clamp(TPairLanes V, double Top) {
    const __m128d zero = _mm_setzero_pd(), top = _mm_set1_pd(Top);
    return {_mm_min_pd(_mm_max_pd(V.Lo, zero), top), _mm_min_pd(_mm_max_pd(V.Hi, zero), top)};
  }
};

// The scalar rule's fraction of each 24.8 remainder: float(k) / 255 in single precision.
const double* FractionTable() {
  static const auto table = [] {
    std::array<double, 256> t{};
    for (int k = 0; k < 256; ++k) t[size_t(k)] = float(k) / 255.0f;
    return t;
  }();
  return table.data();
}

// A pixel's channels in whole 32-bit lanes, widened by unpacking with zeros.
template <class TChannel, int Channels>
[[gnu::always_inline]] inline __m128i LoadWhole(const TChannel* P) {
  const __m128i zero = _mm_setzero_si128();
  if constexpr (sizeof(TChannel) == 1) {
    int32_t bytes = 0;
    std::memcpy(&bytes, P, Channels);
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
  } else {
    int64_t words = 0;
    std::memcpy(&words, P, Channels * sizeof(TChannel));
    return _mm_unpacklo_epi16(_mm_cvtsi64_si128(words), zero);
  }
}

// Whole lanes within the channel's range back to channels.
template <class TChannel, int Channels>
[[gnu::always_inline]] inline void StoreWhole(__m128i Whole, TChannel* Out) {
  if constexpr (sizeof(TChannel) == 1) {
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(Whole, Whole), Whole);
    const int32_t packed = _mm_cvtsi128_si32(bytes);
    std::memcpy(Out, &packed, Channels);
  } else {
    // 32768 does not fit a signed 16-bit pack: shifted down by 32768 and back.
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i words = _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(Whole, bias), Whole), _mm_set1_epi16(-32768));
    const int64_t packed = _mm_cvtsi128_si64(words);
    std::memcpy(Out, &packed, Channels * sizeof(TChannel));
  }
}

template <class V, class TChannel, int Channels>
[[gnu::always_inline]] inline V LoadLanes(const TChannel* P) {
  return TLaneOps<V>::FromWhole(LoadWhole<TChannel, Channels>(P));
}

// The scalar Round in every lane: clamped, then halves to even through 2^52.
template <class V, class TChannel>
[[gnu::always_inline]] inline V RoundLanes(V Value) {
  constexpr double max = sizeof(TChannel) == 1 ? 255 : 32768;
  const V shift = TLaneOps<V>::Splat(0x1p52);
  return (TLaneOps<V>::Clamp(Value, max) + shift) - shift;
}

template <class V, class TChannel, int Channels, bool Alpha>
[[gnu::always_inline]] inline void BilinearLanes(const TChannel* N00, const TChannel* N10, const TChannel* N01,
                                                 const TChannel* N11, double Fx, double Fy, TChannel* Out) {
  using Ops = TLaneOps<V>;
  V c00 = LoadLanes<V, TChannel, Channels>(N00), c10 = LoadLanes<V, TChannel, Channels>(N10);
  V c01 = LoadLanes<V, TChannel, Channels>(N01), c11 = LoadLanes<V, TChannel, Channels>(N11);
  if constexpr (Alpha) {
    // Colours times their alpha, the alpha lane itself times 1: exact products.
    c00 = c00 * Ops::AlphaWeights(c00), c10 = c10 * Ops::AlphaWeights(c10);
    c01 = c01 * Ops::AlphaWeights(c01), c11 = c11 * Ops::AlphaWeights(c11);
  }
  const V fx = Ops::Splat(Fx), fy = Ops::Splat(Fy);
  const V gx = Ops::Splat(1.0) - fx, gy = Ops::Splat(1.0) - fy;
  const V blend = gy * (gx * c00 + fx * c10) + fy * (gx * c01 + fx * c11);
  if constexpr (!Alpha) {
    StoreWhole<TChannel, Channels>(Ops::ToWhole(RoundLanes<V, TChannel>(blend)), Out);
  } else {
    const double alpha = Ops::Last(blend);
    V rounded = RoundLanes<V, TChannel>(blend / Ops::Splat(alpha));
    Ops::SetLast(rounded, Ops::Last(RoundLanes<V, TChannel>(blend)));
    // Without coverage the colour means nothing: leave no stale bytes in it.
    if (Ops::Last(rounded) == 0) rounded = Ops::Splat(0.0);
    StoreWhole<TChannel, Channels>(Ops::ToWhole(rounded), Out);
  }
}

// One row of table points into Line; Color's bytes where a point has no source.
template <class V, class TChannel, int Channels, bool Alpha>
[[gnu::always_inline]] inline void BilinearRow(const TTransformSource& Source, const TRect& Clip, const TPoint* P,
                                               int32_t Count, uint8_t* Line, const uint8_t* Color) {
  const double* fraction = FractionTable();
  const int32_t bpp = Channels * int32_t(sizeof(TChannel));
  const int64_t stride = int64_t(Source.Area.Width()) * bpp;
  const auto* color = reinterpret_cast<const TChannel*>(Color);
  auto neighbour = [&](int32_t X, int32_t Y) {
    if (X < Clip.Left || X >= Clip.Right || Y < Clip.Top || Y >= Clip.Bottom) return color;
    return reinterpret_cast<const TChannel*>(Source.At(X, Y));
  };
  for (int32_t i = 0; i < Count; ++i, ++P, Line += bpp) {
    if (P->X == NoSourcePoint.X && P->Y == NoSourcePoint.Y) {
      std::memcpy(Line, Color, size_t(bpp));
      continue;
    }
    const int32_t x0 = P->X >> 8, y0 = P->Y >> 8;
    const double fx = fraction[P->X & 255], fy = fraction[P->Y & 255];
    auto* out = reinterpret_cast<TChannel*>(Line);
    if (x0 >= Clip.Left && x0 + 1 < Clip.Right && y0 >= Clip.Top && y0 + 1 < Clip.Bottom) {
      const uint8_t* n00 = Source.At(x0, y0);
      const uint8_t* n01 = n00 + stride;
      BilinearLanes<V, TChannel, Channels, Alpha>(
          reinterpret_cast<const TChannel*>(n00), reinterpret_cast<const TChannel*>(n00 + bpp),
          reinterpret_cast<const TChannel*>(n01), reinterpret_cast<const TChannel*>(n01 + bpp), fx, fy, out);
    } else {
      BilinearLanes<V, TChannel, Channels, Alpha>(neighbour(x0, y0), neighbour(x0 + 1, y0), neighbour(x0, y0 + 1),
                                                  neighbour(x0 + 1, y0 + 1), fx, fy, out);
    }
  }
}

template <class TChannel, int Channels, bool Alpha>
void BilinearRowSse2(const TTransformSource& Source, const TRect& Clip, const TPoint* P, int32_t Count, uint8_t* Line,
                     const uint8_t* Color) {
  BilinearRow<TPairLanes, TChannel, Channels, Alpha>(Source, Clip, P, Count, Line, Color);
}

template <class TChannel, int Channels, bool Alpha>
[[gnu::target("avx2")]] void BilinearRowAvx2(const TTransformSource& Source, const TRect& Clip, const TPoint* P,
                                             int32_t Count, uint8_t* Line, const uint8_t* Color) {
  BilinearRow<TLanes, TChannel, Channels, Alpha>(Source, Clip, P, Count, Line, Color);
}

// --- one-channel images (masks), four pixels at a time ---
//
// Each lane holds one output pixel: its four neighbours and fractions are laid down
// side by side, then the four blends take the scalar rule's operations in its order.
template <class V, class TChannel>
[[gnu::always_inline]] inline void GreyRow(const TTransformSource& Source, const TRect& Clip, const TPoint* P,
                                           int32_t Count, uint8_t* Line, const uint8_t* Color) {
  using Ops = TLaneOps<V>;
  const double* fraction = FractionTable();
  const int64_t stride = Source.Area.Width();
  TChannel color;
  std::memcpy(&color, Color, sizeof color);
  auto neighbour = [&](int32_t X, int32_t Y) -> int32_t {
    if (X < Clip.Left || X >= Clip.Right || Y < Clip.Top || Y >= Clip.Bottom) return color;
    return *reinterpret_cast<const TChannel*>(Source.At(X, Y));
  };
  for (int32_t i = 0; i < Count; i += 4, P += 4) {
    const int32_t lanes = std::min<int32_t>(4, Count - i);
    alignas(16) int32_t c00[4] = {}, c10[4] = {}, c01[4] = {}, c11[4] = {};
    double fx[4] = {}, fy[4] = {};
    for (int32_t k = 0; k < lanes; ++k) {
      // A point without source reads nothing (the block may not hold its neighbours).
      if (P[k].X == NoSourcePoint.X && P[k].Y == NoSourcePoint.Y) continue;
      const int32_t x0 = P[k].X >> 8, y0 = P[k].Y >> 8;
      fx[k] = fraction[P[k].X & 255], fy[k] = fraction[P[k].Y & 255];
      if (x0 >= Clip.Left && x0 + 1 < Clip.Right && y0 >= Clip.Top && y0 + 1 < Clip.Bottom) {
        const auto* n = reinterpret_cast<const TChannel*>(Source.At(x0, y0));
        c00[k] = n[0], c10[k] = n[1], c01[k] = n[stride], c11[k] = n[stride + 1];
      } else {
        c00[k] = neighbour(x0, y0), c10[k] = neighbour(x0 + 1, y0);
        c01[k] = neighbour(x0, y0 + 1), c11[k] = neighbour(x0 + 1, y0 + 1);
      }
    }
    const V n00 = Ops::FromWhole(_mm_load_si128(reinterpret_cast<const __m128i*>(c00)));
    const V n10 = Ops::FromWhole(_mm_load_si128(reinterpret_cast<const __m128i*>(c10)));
    const V n01 = Ops::FromWhole(_mm_load_si128(reinterpret_cast<const __m128i*>(c01)));
    const V n11 = Ops::FromWhole(_mm_load_si128(reinterpret_cast<const __m128i*>(c11)));
    const V u = Ops::Load(fx), v = Ops::Load(fy);
    const V gu = Ops::Splat(1.0) - u, gv = Ops::Splat(1.0) - v;
    const V blend = gv * (gu * n00 + u * n10) + v * (gu * n01 + u * n11);
    TChannel out[4];
    StoreWhole<TChannel, 4>(Ops::ToWhole(RoundLanes<V, TChannel>(blend)), out);
    for (int32_t k = 0; k < lanes; ++k)
      if (P[k].X == NoSourcePoint.X && P[k].Y == NoSourcePoint.Y) out[k] = color;
    std::memcpy(Line + size_t(i) * sizeof(TChannel), out, size_t(lanes) * sizeof(TChannel));
  }
}

template <class TChannel>
void GreyRowSse2(const TTransformSource& Source, const TRect& Clip, const TPoint* P, int32_t Count, uint8_t* Line,
                 const uint8_t* Color) {
  GreyRow<TPairLanes, TChannel>(Source, Clip, P, Count, Line, Color);
}

template <class TChannel>
[[gnu::target("avx2")]] void GreyRowAvx2(const TTransformSource& Source, const TRect& Clip, const TPoint* P,
                                         int32_t Count, uint8_t* Line, const uint8_t* Color) {
  GreyRow<TLanes, TChannel>(Source, Clip, P, Count, Line, Color);
}

#endif

using TBilinearRowProc = void (*)(const TTransformSource&, const TRect&, const TPoint*, int32_t, uint8_t*,
                                  const uint8_t*);

// A whole row at a time through the level's procedure.
struct TBilinearRows {
  TRect Clip;
  TBilinearRowProc Proc;
  void Row(const TTransformSource& Source, const TPoint* P, int32_t Count, uint8_t* Line, const uint8_t* Color) const {
    Proc(Source, Clip, P, Count, Line, Color);
  }
};

template <class TChannel, int Channels, bool Alpha>
TBilinearRowProc BilinearRowProc() {
#if defined(__x86_64__)
  if constexpr (Channels >= 3) {
    const TTesselInstructionSet level = InstructionSet();
    if (level >= TTesselInstructionSet::AVX2) return &BilinearRowAvx2<TChannel, Channels, Alpha>;
    if (level >= TTesselInstructionSet::SSE2) return &BilinearRowSse2<TChannel, Channels, Alpha>;
  } else if constexpr (Channels == 1) {
    const TTesselInstructionSet level = InstructionSet();
    if (level >= TTesselInstructionSet::AVX2) return &GreyRowAvx2<TChannel>;
    if (level >= TTesselInstructionSet::SSE2) return &GreyRowSse2<TChannel>;
  }
#endif
  return nullptr;
}

template <class TChannel, int Channels, bool Alpha>
void Run(TTesselBitmap& Src, TTesselBitmap& Dst, const TRect& Piece, TTesselTransformation& Transformation,
         const TBitmapTransformColor& Color, TLineCombineEvent LineProc) {
  const TRect clip = TBitmapTransformationHelper::SourceClip(Src, Transformation);
  // Two pixels of margin: the right and lower neighbours of every used pixel.
  if (const TBilinearRowProc proc = BilinearRowProc<TChannel, Channels, Alpha>()) {
    TBitmapTransformationHelper::SamplePiece(Src, Dst, Piece, Transformation, Color, LineProc, true, 2,
                                             TBilinearRows{clip, proc});
    return;
  }
  const TBilinear<TChannel, Channels, Alpha> sample(clip, Color.Value());
  TBitmapTransformationHelper::SamplePiece(Src, Dst, Piece, Transformation, Color, LineProc, true, 2, sample);
}

}  // namespace

void TBitmapTransformationLinear::Sample(TTesselBitmap& Src, TTesselBitmap& Dst, const TRect& Piece,
                                         TTesselTransformation& Transformation, const TBitmapTransformColor& Color,
                                         TLineCombineEvent LineProc) {
  switch (Src.ColorFormat()) {
    case F::Gray8: return Run<uint8_t, 1, false>(Src, Dst, Piece, Transformation, Color, LineProc);
    case F::RGB8:
    case F::Impasto8: return Run<uint8_t, 3, false>(Src, Dst, Piece, Transformation, Color, LineProc);
    case F::RGBA8: return Run<uint8_t, 4, true>(Src, Dst, Piece, Transformation, Color, LineProc);
    case F::Gray16: return Run<uint16_t, 1, false>(Src, Dst, Piece, Transformation, Color, LineProc);
    case F::RGB16:
    case F::Impasto16: return Run<uint16_t, 3, false>(Src, Dst, Piece, Transformation, Color, LineProc);
    case F::RGBA16: return Run<uint16_t, 4, true>(Src, Dst, Piece, Transformation, Color, LineProc);
    default: throw ENotImplemented(Format("Unsupported pixel format %d", int(Src.ColorFormat())));
  }
}

}  // namespace velvorin
