#pragma once
// The colour a bitmap transformation gives destination pixels whose source lies
// outside the source: a copy of one pixel record in the source bitmap's format.
#include <cstdint>

#include "tessel/ColorTypes.h"

namespace velvorin {

class TBitmapTransformColor {
 public:
  // No colour: a transformation refuses it.
  TBitmapTransformColor() = default;
  explicit TBitmapTransformColor(TColorGray8 Value) { Store(&Value, 1); }
  explicit TBitmapTransformColor(const TColorRGB8& Value) { Store(&Value, 3); }
  explicit TBitmapTransformColor(const TColorRGBA8& Value) { Store(&Value, 4); }
  explicit TBitmapTransformColor(const TColorImp8& Value) { Store(&Value, 3); }
  explicit TBitmapTransformColor(TColorGray16 Value) { Store(&Value, 2); }
  explicit TBitmapTransformColor(const TColorRGB16& Value) { Store(&Value, 6); }
  explicit TBitmapTransformColor(const TColorRGBA16& Value) { Store(&Value, 8); }
  explicit TBitmapTransformColor(const TColorImp16& Value) { Store(&Value, 6); }

  int32_t Bpp() const { return FBpp; }
  const uint8_t* Value() const { return FValue; }
  bool Valid() const { return FBpp > 0; }

 private:
  void Store(const void* Value, int32_t Bpp);

  int32_t FBpp = 0;
  uint8_t FValue[8] = {};
};

}  // namespace velvorin
