#pragma once
// Clear and fill operations of the contiguous pixel buffer, one per pixel record of
// the engine. Each does nothing for an empty buffer and covers Width x Height pixels.
#include "tessel/Buffer.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TTesselBufferHelper {
 public:
  // Every byte 0.
  static void Clear(TTesselBuffer& Buffer);
  // Gray8: every byte set to Value.
  static void Fill(TTesselBuffer& Buffer, TColorGray8 Value);
  static void Fill(TTesselBuffer& Buffer, const TColorRGB8& Value);
  static void Fill(TTesselBuffer& Buffer, const TColorRGBA8& Value);
  static void Fill(TTesselBuffer& Buffer, const TColorImp8& Value);
  // Gray16: every 16-bit pixel set to Value.
  static void Fill(TTesselBuffer& Buffer, TColorGray16 Value);
  static void Fill(TTesselBuffer& Buffer, const TColorRGB16& Value);
  static void Fill(TTesselBuffer& Buffer, const TColorRGBA16& Value);
  static void Fill(TTesselBuffer& Buffer, const TColorImp16& Value);
  // The empty pixel of the buffer's own format (white for RGB, transparent for RGBA,
  // flat relief for impasto, 0 for grey).
  static void FillEmpty(TTesselBuffer& Buffer);
};

}  // namespace velvorin
