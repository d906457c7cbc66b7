#pragma once
// The one row loop of masked work: walks a dab's bounds with the mask Word, the
// selection value and the target pixel in step, and calls the per-pixel operation for
// every pixel the mask-value reader lets through. The reader and the operation are
// template arguments, so both are inlined: one instantiation per reader kind and
// operation, chosen once per dab, never an indirect call per pixel.
#include <cstdint>

#include "paintcore/Buffer.h"
#include "paintcore/MergeKernels.h"
#include "paintcore/Renderer.h"

namespace velvorin {

// Op(uint8_t* Pixel, uint32_t Coverage, int32_t Column, int32_t Row): Column and Row are
// layer pixels; Coverage is the reader's value (above 0).
template <TPaintCoreMaskValueKind Kind, int Bpp, class TOp>
inline void RunDabRows(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TPaintCoreBuffer& Target,
                       TOp& Op) {
  const TRect& b = Context.Bounds();
  const TPoint& o = Context.Offset();
  const uint8_t* selection = static_cast<const uint8_t*>(Context.Selection().Data);
  uint8_t* pixel = static_cast<uint8_t*>(Target.Data);
  const int32_t bpp = Bpp > 0 ? Bpp : Target.Bpp;
  for (int32_t row = b.Top; row < b.Bottom; ++row) {
    uint16_t* mask = Mask.Row<uint16_t>(o.Y + row - b.Top) + o.X;
    for (int32_t column = b.Left; column < b.Right; ++column, ++mask, pixel += bpp) {
      uint16_t v;
      if (GetMaskValue<Kind>(selection, mask, v)) Op(pixel, uint32_t(v), column, row);
    }
  }
}

template <int Bpp, class TOp>
inline void ForEachDabPixelBpp(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                               TPaintCoreBuffer& Target, TPaintCoreMaskValueKind Kind, TOp&& Op) {
  // Without a selection buffer there is nothing for a selection reader to read.
  if (Context.Selection().Data == nullptr) Kind = TPaintCoreMaskValueKind::Plain;
  switch (Kind) {
    case TPaintCoreMaskValueKind::Plain:
      return RunDabRows<TPaintCoreMaskValueKind::Plain, Bpp>(Mask, Context, Target, Op);
    case TPaintCoreMaskValueKind::Selection8:
      return RunDabRows<TPaintCoreMaskValueKind::Selection8, Bpp>(Mask, Context, Target, Op);
    case TPaintCoreMaskValueKind::Selection16:
      return RunDabRows<TPaintCoreMaskValueKind::Selection16, Bpp>(Mask, Context, Target, Op);
  }
}

template <class TOp>
inline void ForEachDabPixel(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                            TPaintCoreBuffer& Target, TPaintCoreMaskValueKind Kind, TOp&& Op) {
  ForEachDabPixelBpp<0>(Mask, Context, Target, Kind, Op);
}

// Every mask Word above 0 becomes 32768 (a hard edge), in the mask itself.
void HardenMask(const TPaintCoreBuffer& Mask);
// The same for the mask Words the dab's bounds read, leaving the rest of the mask alone.
void HardenMaskBounds(const TPaintCoreBuffer& Mask, const TPaintCoreRendererContext& Context);

}  // namespace velvorin
