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
// layer pixels; Coverage is the reader's value (above 0). Target and the selection may
// be views with row strides (a dab painted tile by tile in place).
template <TPaintCoreMaskValueKind Kind, int Bpp, class TOp>
inline void RunDabRows(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context, TPaintCoreBuffer& Target,
                       TOp& Op) {
  const TRect& b = Context.Bounds();
  const TPoint& o = Context.Offset();
  const TPaintCoreBuffer& selection = Context.Selection();
  const int32_t bpp = Bpp > 0 ? Bpp : Target.Bpp;
  for (int32_t r = 0, row = b.Top; row < b.Bottom; ++r, ++row) {
    uint16_t* mask = Mask.Row<uint16_t>(o.Y + r) + o.X;
    uint8_t* pixel = Target.Row(r);
    const uint8_t* selected = selection.Data ? selection.Row(r) : nullptr;
    for (int32_t column = b.Left; column < b.Right; ++column, ++mask, pixel += bpp) {
      uint16_t v;
      if (GetMaskValue<Kind>(selected, mask, v)) Op(pixel, uint32_t(v), column, row);
    }
  }
}

template <int Bpp, class TOp>
inline void ForEachDabPixelBpp(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context,
                               TPaintCoreBuffer& Target, TPaintCoreMaskValueKind Kind, TOp&& Op) {
  using K = TPaintCoreMaskValueKind;
  // Without a selection buffer there is nothing for a selection reader to read.
  if (Context.Selection().Data == nullptr) Kind = Kind >= K::PlainHard ? K::PlainHard : K::Plain;
  switch (Kind) {
    case K::Plain: return RunDabRows<K::Plain, Bpp>(Mask, Context, Target, Op);
    case K::Selection8: return RunDabRows<K::Selection8, Bpp>(Mask, Context, Target, Op);
    case K::Selection16: return RunDabRows<K::Selection16, Bpp>(Mask, Context, Target, Op);
    case K::PlainHard: return RunDabRows<K::PlainHard, Bpp>(Mask, Context, Target, Op);
    case K::Selection8Hard: return RunDabRows<K::Selection8Hard, Bpp>(Mask, Context, Target, Op);
    case K::Selection16Hard: return RunDabRows<K::Selection16Hard, Bpp>(Mask, Context, Target, Op);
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
