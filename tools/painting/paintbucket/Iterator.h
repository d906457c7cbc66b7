#pragma once
// Lays a flat colour or a gradient on a pixel layer through a fill mask at an
// opacity: tile piece by piece in parallel, pixels with mask value 0 untouched. A
// layer with locked transparency keeps every pixel's alpha.
#include <cstdint>

#include "document/DocumentData.h"
#include "document/operations/Gradient.h"
#include "platform/EnumNames.h"
#include "tessel/Bitmap.h"

namespace velvorin {

enum class TPaintBucketToolSource : uint8_t { StartColor, Gradient };
VELVORIN_ENUM_NAMES(TPaintBucketToolSource, "StartColor", "Gradient");

class TPaintBucketToolIterator {
 public:
  // Opacity 0 .. 255. False, nothing done, without data, layer or a mask with pixels.
  // Raises ENotSupportedException for a source outside the enumeration or a layer
  // format other than RGB8, RGBA8, RGB16 and RGBA16.
  static bool Fill(TDocumentData* Data, int32_t LayerIndex, TTesselBitmap* Mask, uint8_t Opacity,
                   TPaintBucketToolSource Source, const TColorRGB8& StartColor, const TColorRGB8& StopColor,
                   const TGradientData& GradientData);
  static void FillColor(TDocumentData& Data, int32_t LayerIndex, TTesselBitmap& Mask, const TColorRGB8& Color,
                        uint8_t Opacity);
  // The gradient spans the fill bounds with its own type and angle.
  static void FillGradient(TDocumentData& Data, int32_t LayerIndex, TTesselBitmap& Mask,
                           const TGradientData& GradientData, const TColorRGB8& StartColor,
                           const TColorRGB8& StopColor, uint8_t Opacity);
};

}  // namespace velvorin
