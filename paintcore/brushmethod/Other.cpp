/*
 * Paints filters instead of colour. For each dab, the layer pixels under it are read back from the
 * undo store as they were before the stroke. A per-category filter turns them into a 16-bit
 * target, which is merged over the current pixel by mask value times dab opacity.
 * ForEachAmountPixel picks the pixel type once from the layer format and skips pixels whose amount
 * is zero. Darken, lighten, difference, desaturate and contrast share PaintFiltered; sharpen and
 * blur use PaintConvolved, which premultiplies the pre-stroke copy and runs a 3 x 3 kernel over
 * it.
 */
#include "paintcore/brushmethod/Other.h"

#include <algorithm>
#include <cmath>

#include "paintcore/Colors.h"
#include "paintcore/Undo.h"
#include "paintcore/brushmethod/DefaultContrastTable.h"
#include "paintcore/brushmethod/Helper.h"
#include "paintcore/brushmethod/StrokeMerge.h"
#include "tessel/EngineNames.h"

namespace velvorin {

using F = TPaintCoreFeature;

// The category numbers are read elsewhere too: GetFeatures treats 4 as the grain filter, so
// renumbering here must change both.
void TPaintCoreBrushMethodOther::RegisterCategories() {
  using T = TPaintCoreBrushMethodOther;
  AddCategory(0, Bind(&T::PaintDarken));
  AddCategory(1, Bind(&T::PaintLighten));
  AddCategory(2, Bind(&T::PaintSharpen));
  AddCategory(3, Bind(&T::PaintBlur));
  AddCategory(4, Bind(&T::PaintAddGrain));
  AddCategory(5, Bind(&T::PaintDifference));
  AddCategory(6, Bind(&T::PaintReduceSaturation));
  AddCategory(7, Bind(&T::PaintAddContrast));
}

TPaintCoreFeatures TPaintCoreBrushMethodOther::GetFeatures(TPaintCoreFeatures Default,
                                                           TPaintCoreCategory Category) const {
  TPaintCoreFeatures f = WithoutColourFeatures(Default);
  // Only the grain filter merges through the stroke blend kernels.
  if (Category == 4) f.Include(F::Grain).Include(F::StrokeAttribute).Include(F::StrokeAttributeExpression);
  return f;
}

float OtherPowerExponent(uint32_t Opacity, bool Darken) {
  float s = static_cast<float>(double(Opacity) / 32768.0);
  if (Darken) s = -s;
  return s < 0 ? static_cast<float>(1.0 - 0.333333 * double(s)) : static_cast<float>(1.0 / (1.0 + double(s)));
}

// Works on the unit range: channel 16384 with exponent 0.5 gives sqrt(0.5) x 32768 = 23170.47,
// rounded to 23170; channels above 32768 come out above 1 and are clamped back to 32768.
uint16_t OtherPowerChannel(uint32_t Channel, float Exponent) {
  const float q = static_cast<float>(double(Channel) / 32768.0);
  const float p = std::pow(q, Exponent);
  return static_cast<uint16_t>(std::clamp(std::nearbyint(double(p) * 32768.0), 0.0, 32768.0));
}

namespace {

// The dab's pixels of the layer as they were before the stroke, freed on every path.
struct TPreStroke {
  TPaintCoreBuffer Buffer;
  // Declared after Buffer, so it is built from the buffer already read from the undo store;
  // swapping the two declarations would change what it holds.
  TPaintCoreBufferHolder Holder{Buffer};
  TRect Bounds;
  TPreStroke(const TPaintCoreUndo& Undo, const TRect& Area) : Buffer(Undo.ReadPixelData(Area)), Bounds(Area) {}
  bool Empty() const { return IsPaintCoreBufferEmpty(Buffer); }
  template <class TPixel>
  const TPixel& At(int32_t Column, int32_t Row) const {
    // Column and Row are layer coordinates; subtracting the bounds' corner gives buffer
    // coordinates, so callers must stay inside Bounds.
    return Buffer.Row<TPixel>(Row - Bounds.Top)[Column - Bounds.Left];
  }
};

// 8-bit channels are widened through the table; pixel types without alpha get 32768, full alpha on
// the 16-bit scale, so filters and merges treat them as opaque.
inline TColorRGBA16 To16(const TColorRGB8& P) {
  return TColorRGBA16{Channel8To16Table[P.B], Channel8To16Table[P.G], Channel8To16Table[P.R], 32768};
}
inline TColorRGBA16 To16(const TColorRGBA8& P) {
  return TColorRGBA16{Channel8To16Table[P.B], Channel8To16Table[P.G], Channel8To16Table[P.R], Channel8To16Table[P.A]};
}
inline TColorRGBA16 To16(const TColorRGB16& P) { return TColorRGBA16{P.B, P.G, P.R, 32768}; }
inline TColorRGBA16 To16(const TColorRGBA16& P) { return P; }

// A layer pixel type: its channel type and count, the top of its scale, whether it
// carries alpha, and the merge of a 16-bit target into it.
template <class TPixel>
struct TLayout {
  using T = decltype(TPixel::B);
  // 3 for the RGB types and 4 for the RGBA types; Alpha follows from it.
  static constexpr int Count = int(sizeof(TPixel) / sizeof(T));
  static constexpr int32_t Max = sizeof(T) == 1 ? 255 : 32768;
  static constexpr bool Alpha = Count == 4;
  // The target is always 16-bit, so only the destination depth and alpha choose the kernel.
  static TPixelCombineEvent Merge(const TPaintCoreMergeKernels& K) {
    if constexpr (sizeof(T) == 1) return Alpha ? K.MixRGBA16ToRGBA8 : K.MergeRGB16ToRGB8;
    return Alpha ? K.MixRGBA16ToRGBA16 : K.MergeRGB16ToRGB16;
  }
};

// Merges the 16-bit target T over the layer pixel with amount A: the RGB merges take
// the colour alone, the RGBA mixes the colour with its alpha.
template <class TPixel>
inline void MergeTarget(TPixelCombineEvent Merge, const TColorRGBA16& T, uint8_t* Pixel, uint32_t A) {
  if constexpr (TLayout<TPixel>::Alpha) {
    Merge(&T, Pixel, static_cast<uint16_t>(A), nullptr);
  } else {
    // The RGB kernels take a 16-bit RGB source, so the target's alpha is dropped rather than
    // passed.
    const TColorRGB16 colour{T.B, T.G, T.R};
    Merge(&colour, Pixel, static_cast<uint16_t>(A), nullptr);
  }
}

// Op(const TPixel& PreStroke, uint8_t* Pixel, uint32_t Amount, int32_t Column, int32_t Row)
// for every pixel with a paint amount; the layout's pixel type is chosen once per dab.
template <class TOp>
void ForEachAmountPixel(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TPaintCoreMaskValueKind Kind,
                        uint32_t Opacity, const TPreStroke& Pre, const char* Family, TOp Op) {
  TPaintCoreBuffer& pixel = Context.Pixel();
  // The null pointer only carries the pixel type into the generic lambda, fixing the byte step and
  // the pre-stroke pixel type at compile time.
  const auto run = [&]<class TPixel>(TPixel*) {
    ForEachDabPixelBpp<int(sizeof(TPixel))>(Mask, Context, pixel, Kind,
                                            [&](uint8_t* P, uint32_t V, int32_t Column, int32_t Row) {
                                              // Mask value and opacity are both on the 32768
                                              // scale: V 16384 at opacity 32768 gives 16384. A
                                              // zero amount skips the filter entirely.
                                              const uint32_t a = (V * Opacity) >> 15;
                                              if (a != 0) Op(Pre.At<TPixel>(Column, Row), P, a, Column, Row);
                                            });
  };
  switch (pixel.Format) {
    case TTesselColorFormat::RGB8:
      return run(static_cast<TColorRGB8*>(nullptr));
    case TTesselColorFormat::RGBA8:
      return run(static_cast<TColorRGBA8*>(nullptr));
    case TTesselColorFormat::RGB16:
      return run(static_cast<TColorRGB16*>(nullptr));
    case TTesselColorFormat::RGBA16:
      return run(static_cast<TColorRGBA16*>(nullptr));
    default:
      // Unknown formats still walk the dab, so the error is raised only if some pixel would be
      // painted; a dab with no amount anywhere passes silently.
      ForEachDabPixel(Mask, Context, pixel, Kind, [&](uint8_t*, uint32_t V, int32_t, int32_t) {
        if (((V * Opacity) >> 15) != 0) RaiseUnsupportedFormat(Family, pixel.Format);
      });
  }
}

}  // namespace

template <class TFilter>
void TPaintCoreBrushMethodOther::PaintFiltered(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                                               const char* Family, TFilter Filter) {
  // Nothing is painted when the undo store yields no data for the dab bounds.
  const TPreStroke pre(*FUndo, Context.Bounds());
  if (pre.Empty()) return;
  const TPaintCoreMergeKernels& kernels = FPaintData->Kernels();
  ForEachAmountPixel(Mask, Context, FBrushMaskValue.Kind, FPaintData->Opacity(), pre, Family,
                     [&]<class TPixel>(const TPixel& P, uint8_t* Pixel, uint32_t A, int32_t, int32_t) {
                       // Every filter works on 16-bit channels whatever the layer depth; filters
                       // rewrite only B, G and R, so the pre-stroke alpha travels into the merge.
                       TColorRGBA16 t = To16(P);
                       // A pixel that was transparent before the stroke has no colour to filter.
                       if (TLayout<TPixel>::Alpha && t.A == 0) return;
                       Filter(t);
                       MergeTarget<TPixel>(TLayout<TPixel>::Merge(kernels), t, Pixel, A);
                     });
}

void TPaintCoreBrushMethodOther::PaintPower(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                                            bool Darken, const char* Family) {
  // The exponent is computed once per dab. The opacity acts twice: it sets the curve's strength
  // here and the merge amount per pixel.
  const float m = OtherPowerExponent(FPaintData->Opacity(), Darken);
  PaintFiltered(Mask, Context, Family, [m](TColorRGBA16& T) {
    T.B = OtherPowerChannel(T.B, m);
    T.G = OtherPowerChannel(T.G, m);
    T.R = OtherPowerChannel(T.R, m);
  });
}

void TPaintCoreBrushMethodOther::PaintDarken(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintPower(Mask, Context, true, "Darken");
}

void TPaintCoreBrushMethodOther::PaintLighten(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintPower(Mask, Context, false, "Lighten");
}

void TPaintCoreBrushMethodOther::PaintDifference(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  const uint32_t o = FPaintData->Opacity();
  const TColorRGB16 f = FColors->ForegroundColor();
  // A clamped subtraction, not an absolute difference.
  const auto less = [o](uint32_t P, uint32_t S) { return static_cast<uint16_t>(OtherLerp(P, P > S ? P - S : 0, o)); };
  // At o 16384, channel 20000 against foreground 5000 aims at 15000 and lerps halfway to 17500;
  // that result is then merged again by the per-pixel amount.
  PaintFiltered(Mask, Context, "Difference", [&](TColorRGBA16& T) {
    T.B = less(T.B, f.B);
    T.G = less(T.G, f.G);
    T.R = less(T.R, f.R);
  });
}

void TPaintCoreBrushMethodOther::PaintReduceSaturation(const TPaintCoreBuffer& Mask,
                                                       TPaintCoreRendererContext& Context) {
  const uint32_t o = FPaintData->Opacity();
  PaintFiltered(Mask, Context, "Desaturate", [o](TColorRGBA16& T) {
    // A pure red (R 32768, G and B 0) has grey 3277. At opacity 32768 all three channels become
    // 3277; at 16384 red becomes 18022 and blue 1638.
    const uint32_t g = OtherGrey(T.B, T.G, T.R);
    T.B = static_cast<uint16_t>(OtherLerp(T.B, g, o));
    T.G = static_cast<uint16_t>(OtherLerp(T.G, g, o));
    T.R = static_cast<uint16_t>(OtherLerp(T.R, g, o));
  });
}

void TPaintCoreBrushMethodOther::PaintAddContrast(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  const uint32_t o = FPaintData->Opacity();
  const auto& curve = DefaultContrastTable();
  // Channels are capped at 32768 before indexing the curve, so any larger value reads the entry at
  // 32768; that curve value is then approached by the opacity.
  const auto contrast = [&](uint32_t P) { return static_cast<uint16_t>(OtherLerp(P, curve[std::min(P, 32768u)], o)); };
  PaintFiltered(Mask, Context, "Contrast", [&](TColorRGBA16& T) {
    T.B = contrast(T.B);
    T.G = contrast(T.G);
    T.R = contrast(T.R);
  });
}

void TPaintCoreBrushMethodOther::PaintAddGrain(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  const uint32_t o = FPaintData->Opacity();
  const TPaper paper = PaperOf(*FPaintData);
  static const TColorRGB16 black{0, 0, 0};
  // Paints black through the stroke colour path instead of from the pre-stroke copy.
  PaintStrokeColor(Mask, Context, FBrushMaskValue.Kind, black, [&](uint32_t V, int32_t Column, int32_t Row) {
    // The paper value is lowered by 110 and clamped at 0 before widening, so paper 200 widens 90.
    // The amount is g times V times o, each on the 32768 scale, shifted down after each product.
    const uint32_t g = Channel8To16Table[size_t(std::clamp(int32_t(paper.Byte(Column, Row)) - 110, 0, 255))];
    return (((g * V) >> 15) * o) >> 15;
  });
}

// ---- convolution --------------------------------------------------------------------

namespace {

// The filtered, opacity-blended and un-premultiplied channels of one pixel of the
// premultiplied pre-stroke buffer; neighbours outside the dab rectangle repeat its edge.
template <class TPixel>
struct TConvolution {
  using C = TLayout<TPixel>;
  const TPaintCoreBuffer& Pre;
  const TRect& Bounds;
  const TPaintCoreBrushMethodOther::TKernel& Kernel;
  int32_t Divisor;
  uint32_t Opacity;
  uint32_t Weight8;

  // Out: B, G, R (and A) on the layout's own scale.
  void Apply(int32_t Column, int32_t Row, int32_t (&Out)[4]) const {
    const int32_t x = Column - Bounds.Left, y = Row - Bounds.Top;
    const int32_t xs[3] = {std::max(x - 1, 0), x, std::min(x + 1, Pre.Width - 1)};
    const int32_t ys[3] = {std::max(y - 1, 0), y, std::min(y + 1, Pre.Height - 1)};
    const typename C::T* rows[3] = {Pre.Row<typename C::T>(ys[0]), Pre.Row<typename C::T>(ys[1]),
                                    Pre.Row<typename C::T>(ys[2])};
    for (int ch = 0; ch < C::Count; ++ch) {
      // Every channel, alpha included, is filtered. Sharpen on a centre of 1000 with eight
      // neighbours of 800 gives 16000 - 6400 = 9600, which over 8 is 1200. A flat area returns
      // itself because each kernel's weights sum to its divisor.
      int32_t sum = 0;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) sum += Kernel[size_t(i * 3 + j)] * int32_t(rows[i][xs[j] * C::Count + ch]);
      // Integer division truncates; negative sharpen sums and overshoots are clamped into 0..Max.
      const uint32_t f = uint32_t(std::clamp(sum / Divisor, 0, C::Max));
      const uint32_t c = rows[1][x * C::Count + ch];
      // The result moves from the centre value toward the filtered one by the opacity: 8-bit
      // layouts use the 8-bit weight, 16-bit layouts use OtherLerp.
      Out[ch] = int32_t(C::Max == 255 ? Lerp8(c, f, Weight8) : OtherLerp(c, f, Opacity));
    }
    if constexpr (C::Count == 4) {
      const int32_t a = Out[3];
      // The buffer was premultiplied, so colour is divided back by alpha: 8-bit alpha 128 with a
      // channel of 64 gives factor 255/128 and 127.5, rounded to 128. Alpha at Max needs no
      // change, and alpha 0 is left to the caller, which clears the pixel.
      if (a > 0 && a < C::Max) {
        const float factor = static_cast<float>(double(C::Max) / a);
        for (int ch = 0; ch < 3; ++ch)
          Out[ch] = std::min<int32_t>(C::Max, int32_t(std::nearbyint(double(Out[ch]) * double(factor))));
      }
    }
  }
};

}  // namespace

void TPaintCoreBrushMethodOther::PaintConvolved(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                                                const TKernel& Kernel, int32_t Divisor) {
  // Not const because the copy is premultiplied in place, so the kernel weighs each neighbour's
  // colour by its alpha and transparent neighbours add no colour.
  TPreStroke pre(*FUndo, Context.Bounds());
  if (pre.Empty()) return;
  PremultiplyPaintCoreBuffer(pre.Buffer);
  const uint32_t o = FPaintData->Opacity();
  // Opacity is capped at 32768 and narrowed for the 8-bit lerp in Apply.
  const uint32_t w8 = Channel16To8(static_cast<uint16_t>(std::min<uint32_t>(o, 32768)));
  const TPaintCoreMergeKernels& kernels = FPaintData->Kernels();
  ForEachAmountPixel(Mask, Context, FBrushMaskValue.Kind, o, pre, "Convolve",
                     [&]<class TPixel>(const TPixel&, uint8_t* Pixel, uint32_t A, int32_t Column, int32_t Row) {
                       const TConvolution<TPixel> convolution{pre.Buffer, pre.Bounds, Kernel, Divisor, o, w8};
                       // Alpha starts at Max so RGB layouts, whose Apply fills only three
                       // channels, carry full alpha into the target.
                       int32_t out[4] = {0, 0, 0, TLayout<TPixel>::Max};
                       convolution.Apply(Column, Row, out);
                       if constexpr (TLayout<TPixel>::Count == 4) {
                         // Filtered to nothing: the pixel is cleared whatever the amount.
                         if (out[3] == 0) {
                           *reinterpret_cast<TPixel*>(Pixel) = TPixel{};
                           return;
                         }
                       }
                       TColorRGBA16 t;
                       // 8-bit results are widened so the merge kernels always take a 16-bit
                       // target.
                       if constexpr (TLayout<TPixel>::Max == 255)
                         t = TColorRGBA16{Channel8To16Table[size_t(out[0])], Channel8To16Table[size_t(out[1])],
                                          Channel8To16Table[size_t(out[2])], Channel8To16Table[size_t(out[3])]};
                       else
                         t = TColorRGBA16{uint16_t(out[0]), uint16_t(out[1]), uint16_t(out[2]), uint16_t(out[3])};
                       // The opacity acts twice here too: in the lerp inside Apply and in the
                       // amount A.
                       MergeTarget<TPixel>(TLayout<TPixel>::Merge(kernels), t, Pixel, A);
                     });
}

void TPaintCoreBrushMethodOther::PaintSharpen(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  PaintConvolved(Mask, Context, SharpenKernel, SharpenDivisor);
}

void TPaintCoreBrushMethodOther::PaintBlur(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context) {
  // A centre weight of 0 makes blur the mean of the eight neighbours.
  PaintConvolved(Mask, Context, BlurKernel, BlurDivisor);
}

}  // namespace velvorin
