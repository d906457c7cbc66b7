#include "document/bitmap/Linear.h"

#include <algorithm>
#include <cmath>

#include "document/bitmap/Helper.h"
#include "platform/Format.h"
#include "services/StartupShutdown.h"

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

template <class TChannel, int Channels, bool Alpha>
void Run(TTesselBitmap& Src, TTesselBitmap& Dst, const TRect& Piece, TTesselTransformation& Transformation,
         const TBitmapTransformColor& Color, TLineCombineEvent LineProc) {
  // Two pixels of margin: the right and lower neighbours of every used pixel.
  const TBilinear<TChannel, Channels, Alpha> sample(TBitmapTransformationHelper::SourceClip(Src, Transformation),
                                                    Color.Value());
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
