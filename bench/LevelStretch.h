#pragma once
// A pyramid level stretched over a view as the image control paints it: the one set of
// transfer parameters the display benches time, and the reference they measure against.
#include <cstdint>

#include "tessel/BackBuffer.h"
#include "tessel/Composite.h"
#include "tessel/Transfer.h"

namespace velvorin::bench {

// Level drawn at Side x Side pixels from the view's corner; Premultiplied as the
// projection answered for that level.
inline TTesselStretchTransferParams LevelStretch(const TTesselBitmap& Level, const TTesselBackBuffer& View,
                                                 int32_t Side, bool Premultiplied, bool Magnification) {
  TTesselStretchTransferParams params;
  params.DstRect = TRect{0, 0, Side, Side};
  params.DstClip = View.BoundsRect();
  params.SrcRect = Level.BoundsRect();
  params.CombineCallBack = CompositeLineProcs(TTesselColorFormat::RGBA8, TTesselColorFormat::RGBA8,
                                              Premultiplied ? TTesselBlendMode::BlendPreMult : TTesselBlendMode::Blend);
  params.Magnification = Magnification;
  return params;
}

}  // namespace velvorin::bench
