#pragma once
// The shared loop of the cover-like paint procedures: per covered pixel a coverage from
// the mask value (and the paper), then the stroke merge of the pixel format. One
// instantiation per format and coverage rule; the coverage rule is inlined.
#include <string>
#include <type_traits>

#include "paintcore/DabKernels.h"
#include "paintcore/MaskedRows.h"
#include "paintcore/PaintData.h"
#include "paintcore/Renderer.h"
#include "paintcore/Types.h"
#include "tessel/EngineNames.h"

namespace velvorin {

// The paper value under a layer pixel, widened to 16 bits.
struct TPaper {
  const TPaintCorePaperData& Paper;
  TPoint Origin;
  uint32_t Byte(int32_t Column, int32_t Row) const { return *Paper.GetValue(Column + Origin.X, Row + Origin.Y); }
  uint32_t At16(int32_t Column, int32_t Row) const { return Channel8To16Table[Byte(Column, Row)]; }
};

inline TPaper PaperOf(const TPaintCorePaintData& Data) {
  return TPaper{Data.PaperData(), TPoint{Data.LayerLocation().Left, Data.LayerLocation().Top}};
}


// Flat (read hardened) and soft: the mask times the opacity.
struct TSoftCoverage {
  uint32_t Opacity;
  static TSoftCoverage Of(const TPaintCorePaintData& Data) { return {Data.Opacity()}; }
  uint32_t operator()(uint32_t V, int32_t, int32_t) const { return (V * Opacity) >> 15; }
};

[[noreturn]] void RaiseUnsupportedFormat(const char* Family, TTesselColorFormat Format);

// The stroke merge of a pixel format in a kernel set; null for formats without one.
inline TPixelCombineEvent StrokeMergeFor(const TPaintCoreMergeKernels& K, TTesselColorFormat Format) {
  switch (Format) {
    case TTesselColorFormat::RGB8: return K.MergeStrokeRGB8;
    case TTesselColorFormat::RGBA8: return K.MergeStrokeRGBA8;
    case TTesselColorFormat::RGB16: return K.MergeStrokeRGB16;
    case TTesselColorFormat::RGBA16: return K.MergeStrokeRGBA16;
    default: return nullptr;
  }
}

// The stroke merge of a colour that may depend on the pixel it lands on.
// ColorOf(const TPixel& Destination) -> TColorRGB16, for TPixel of TColorRGB8,
// TColorRGBA8, TColorRGB16 and TColorRGBA16; Coverage(v, Column, Row) -> uint32_t
// coverage on the 16-bit scale (0 skips the pixel). Other pixel formats raise, naming
// Family, at the first covered pixel.
template <class TColorOf, class TCoverage>
void PaintStrokeColors(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TPaintCoreMaskValueKind Kind,
                       const char* Family, TColorOf ColorOf, TCoverage Coverage) {
  TPaintCoreBuffer& pixel = Context.Pixel();
  const TPixelCombineEvent merge = StrokeMergeFor(Context.PaintData()->Kernels(), pixel.Format);
  // The plain merges of the base set run inline; any other kernel (an attribute, a
  // transparency lock) is called through the set.
  const auto run = [&]<int Bpp>(auto&& Merge) {
    ForEachDabPixelBpp<Bpp>(Mask, Context, pixel, Kind, [&](uint8_t* P, uint32_t V, int32_t Column, int32_t Row) {
      const uint32_t c = Coverage(V, Column, Row);
      if (c != 0) Merge(P, c);
    });
  };
  const TPaintCoreMergeKernels& base = BaseMergeKernels();
  if (pixel.Format == TTesselColorFormat::RGBA16 && merge == base.MergeRGB16ToRGBA16)
    return run.template operator()<8>([&](uint8_t* P, uint32_t C) {
      auto& d = *reinterpret_cast<TColorRGBA16*>(P);
      OverRGB16ToRGBA16(ColorOf(d), d, C);
    });
  if (pixel.Format == TTesselColorFormat::RGB16 && merge == base.MergeRGB16ToRGB16)
    return run.template operator()<6>([&](uint8_t* P, uint32_t C) {
      auto& d = *reinterpret_cast<TColorRGB16*>(P);
      LerpRGB16ToRGB16(ColorOf(d), d, C);
    });
  if (pixel.Format == TTesselColorFormat::RGBA8 && merge == base.MergeRGB16ToRGBA8)
    return run.template operator()<4>([&](uint8_t* P, uint32_t C) {
      auto& d = *reinterpret_cast<TColorRGBA8*>(P);
      OverRGB16ToRGBA8(ColorOf(d), d, C);
    });
  if (pixel.Format == TTesselColorFormat::RGB8 && merge == base.MergeRGB16ToRGB8)
    return run.template operator()<3>([&](uint8_t* P, uint32_t C) {
      auto& d = *reinterpret_cast<TColorRGB8*>(P);
      LerpRGB16ToRGB8(ColorOf(d), d, C);
    });
  run.template operator()<0>([&](uint8_t* P, uint32_t C) {
    TColorRGB16 color;
    switch (pixel.Format) {
      case TTesselColorFormat::RGB8: color = ColorOf(*reinterpret_cast<const TColorRGB8*>(P)); break;
      case TTesselColorFormat::RGBA8: color = ColorOf(*reinterpret_cast<const TColorRGBA8*>(P)); break;
      case TTesselColorFormat::RGB16: color = ColorOf(*reinterpret_cast<const TColorRGB16*>(P)); break;
      case TTesselColorFormat::RGBA16: color = ColorOf(*reinterpret_cast<const TColorRGBA16*>(P)); break;
      default: RaiseUnsupportedFormat(Family, pixel.Format);
    }
    merge(&color, P, static_cast<uint16_t>(C), nullptr);
  });
}

// The plain merge of one colour over RGBA8 pixels with the mask times the opacity,
// all rows in one call of the vector kernel; false when the dab is not of that kind (another
// format or kernel, a selection, another coverage rule).
template <class TCoverage>
bool PaintColorRowsRGBA8(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                         TPaintCoreMaskValueKind Kind, const TColorRGB16& Color, const TCoverage& Coverage) {
  if constexpr (!std::is_same_v<TCoverage, TSoftCoverage>) {
    return false;
  } else {
    using K = TPaintCoreMaskValueKind;
    TPaintCoreBuffer& pixel = Context.Pixel();
    if (pixel.Format != TTesselColorFormat::RGBA8) return false;
    if (Context.PaintData()->Kernels().MergeStrokeRGBA8 != BaseMergeKernels().MergeRGB16ToRGBA8) return false;
    const bool plain = Context.Selection().Data == nullptr || Kind == K::Plain || Kind == K::PlainHard;
    if (!plain) return false;
    const bool hard = Kind >= K::PlainHard;
    const TRect& b = Context.Bounds();
    if (b.Width() <= 0 || b.Height() <= 0) return true;
    const TPoint& o = Context.Offset();
    OverColorRowsRGBA8Proc()(Mask.Row<uint16_t>(o.Y) + o.X, ptrdiff_t(Mask.RowBytes() / 2), pixel.Row(0),
                             ptrdiff_t(pixel.RowBytes()), b.Width(), b.Height(), Color, Coverage.Opacity, hard);
    return true;
  }
}

// The stroke merge of one colour for the whole dab.
template <class TCoverage>
void PaintStrokeColor(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TPaintCoreMaskValueKind Kind,
                      const TColorRGB16& Color, TCoverage Coverage) {
  // A copy in registers: pixel stores could otherwise alias the caller's colour.
  const TColorRGB16 color = Color;
  if (PaintColorRowsRGBA8(Mask, Context, Kind, color, Coverage)) return;
  PaintStrokeColors(Mask, Context, Kind, "MergeBlendEx", [color](const auto&) { return color; }, Coverage);
}

}  // namespace velvorin
