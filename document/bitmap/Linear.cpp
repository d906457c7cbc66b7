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
// Inside an SSE2 procedure the four lanes compile to two registers, inside an AVX2 one
// to one.

using TLanes = double __attribute__((vector_size(32)));
// The lane helpers are always inlined into one level's row procedure: no call passes
// the four-double vector, so the ABI note about it does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

// The scalar rule's fraction of each 24.8 remainder: float(k) / 255 in single precision.
const double* FractionTable() {
  static const auto table = [] {
    std::array<double, 256> t{};
    for (int k = 0; k < 256; ++k) t[size_t(k)] = float(k) / 255.0f;
    return t;
  }();
  return table.data();
}

typedef int32_t TWholeLanes __attribute__((vector_size(16)));

// Widened to whole 32-bit lanes by unpacking with zeros, which SSE2 and AVX2 both do in
// a register (a generic conversion of narrow lanes goes through them one by one).
template <class TChannel, int Channels>
[[gnu::always_inline]] inline TLanes LoadLanes(const TChannel* P) {
  const __m128i zero = _mm_setzero_si128();
  __m128i whole;
  if constexpr (sizeof(TChannel) == 1) {
    int32_t bytes = 0;
    std::memcpy(&bytes, P, Channels);
    whole = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
  } else {
    int64_t words = 0;
    std::memcpy(&words, P, Channels * sizeof(TChannel));
    whole = _mm_unpacklo_epi16(_mm_cvtsi64_si128(words), zero);
  }
  return __builtin_convertvector(TWholeLanes(whole), TLanes);
}

// The scalar Round in every lane: 0 for anything not above 0, Max from Max on, else
// halves to even through 2^52.
template <class TChannel>
[[gnu::always_inline]] inline TLanes RoundLanes(TLanes V) {
  constexpr double max = sizeof(TChannel) == 1 ? 255 : 32768;
  const TLanes zero = TLanes{} + 0.0, top = zero + max, shift = zero + 0x1p52;
  V = V > zero ? V : zero;
  V = V >= top ? top : V;
  return (V + shift) - shift;
}

// V holds whole numbers in the channel's range: the low part of each 32-bit lane.
template <class TChannel, int Channels>
[[gnu::always_inline]] inline void StoreLanes(TLanes V, TChannel* Out) {
  const TWholeLanes whole = __builtin_convertvector(V, TWholeLanes);
  if constexpr (sizeof(TChannel) == 1) {
    typedef uint8_t TBytes __attribute__((vector_size(16)));
    typedef uint8_t TNarrow __attribute__((vector_size(4)));
    const TBytes bytes = TBytes(whole);
    const TNarrow narrow = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12);
    std::memcpy(Out, &narrow, Channels);
  } else {
    typedef uint16_t TWords __attribute__((vector_size(16)));
    typedef uint16_t TNarrow __attribute__((vector_size(8)));
    const TWords words = TWords(whole);
    const TNarrow narrow = __builtin_shufflevector(words, words, 0, 2, 4, 6);
    std::memcpy(Out, &narrow, Channels * sizeof(TChannel));
  }
}

template <class TChannel, int Channels, bool Alpha>
[[gnu::always_inline]] inline void BilinearLanes(const TChannel* N00, const TChannel* N10, const TChannel* N01,
                                                 const TChannel* N11, double Fx, double Fy, TChannel* Out) {
  TLanes c00 = LoadLanes<TChannel, Channels>(N00), c10 = LoadLanes<TChannel, Channels>(N10);
  TLanes c01 = LoadLanes<TChannel, Channels>(N01), c11 = LoadLanes<TChannel, Channels>(N11);
  if constexpr (Alpha) {
    // Colours times their alpha, the alpha lane itself times 1: exact products.
    const TLanes one = TLanes{} + 1.0;
    auto weight = [&](TLanes C) {
      TLanes a = __builtin_shufflevector(C, C, 3, 3, 3, 3);
      a[3] = one[3];
      return C * a;
    };
    c00 = weight(c00), c10 = weight(c10), c01 = weight(c01), c11 = weight(c11);
  }
  const TLanes fx = TLanes{} + Fx, fy = TLanes{} + Fy;
  const TLanes gx = (TLanes{} + 1.0) - fx, gy = (TLanes{} + 1.0) - fy;
  const TLanes blend = gy * (gx * c00 + fx * c10) + fy * (gx * c01 + fx * c11);
  if constexpr (!Alpha) {
    StoreLanes<TChannel, Channels>(RoundLanes<TChannel>(blend), Out);
  } else {
    const double alpha = blend[3];
    TLanes rounded = RoundLanes<TChannel>(blend / (TLanes{} + alpha));
    rounded[3] = RoundLanes<TChannel>(blend)[3];
    // Without coverage the colour means nothing: leave no stale bytes in it.
    if (rounded[3] == 0) rounded = TLanes{} + 0.0;
    StoreLanes<TChannel, Channels>(rounded, Out);
  }
}

// One row of table points into Line; Color's bytes where a point has no source.
template <class TChannel, int Channels, bool Alpha>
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
      BilinearLanes<TChannel, Channels, Alpha>(
          reinterpret_cast<const TChannel*>(n00), reinterpret_cast<const TChannel*>(n00 + bpp),
          reinterpret_cast<const TChannel*>(n01), reinterpret_cast<const TChannel*>(n01 + bpp), fx, fy, out);
    } else {
      BilinearLanes<TChannel, Channels, Alpha>(neighbour(x0, y0), neighbour(x0 + 1, y0), neighbour(x0, y0 + 1),
                                               neighbour(x0 + 1, y0 + 1), fx, fy, out);
    }
  }
}

template <class TChannel, int Channels, bool Alpha>
void BilinearRowSse2(const TTransformSource& Source, const TRect& Clip, const TPoint* P, int32_t Count, uint8_t* Line,
                     const uint8_t* Color) {
  BilinearRow<TChannel, Channels, Alpha>(Source, Clip, P, Count, Line, Color);
}

template <class TChannel, int Channels, bool Alpha>
[[gnu::target("avx2")]] void BilinearRowAvx2(const TTransformSource& Source, const TRect& Clip, const TPoint* P,
                                             int32_t Count, uint8_t* Line, const uint8_t* Color) {
  BilinearRow<TChannel, Channels, Alpha>(Source, Clip, P, Count, Line, Color);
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
