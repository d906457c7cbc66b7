#pragma once
// Reading the colour at a document point: one layer's pixel, or every visible layer
// composited bottom up, each with its blend mode and opacity onto transparent, in the
// document's depth; and the dropper's samples widened to 16 bits.
#include <cstdint>

#include "document/DocumentData.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

// The colour at one point in the depth it was read in: an 8-bit B, G, R, A in the
// first four bytes, or a 16-bit one in all eight. Reading or writing it in the other
// depth is a fault of the caller and raises std::logic_error.
class TDocumentColorPickerColor {
 public:
  TDocumentColorPickerColor() = default;
  // Transparent, in Mode.
  explicit TDocumentColorPickerColor(TTesselColorMode Mode) : FMode(Mode) {}
  // Transparent again; the mode stays.
  void Clear();
  TTesselColorMode Mode() const { return FMode; }
  TColorRGBA8 GetRGB8() const;
  TColorRGBA16 GetRGB16() const;
  void SetRGB8(const TColorRGBA8& Value);
  void SetRGB16(const TColorRGBA16& Value);
  // False in mode None and where the alpha is 0.
  bool IsVisible() const;
  // The bytes in the colour's own depth, for a compositor that works on them in place.
  uint8_t* Bytes() { return FData; }

 private:
  // Aligned for the compositor's 16-bit lanes.
  alignas(8) uint8_t FData[8] = {};
  TTesselColorMode FMode = TTesselColorMode::None;
};

// False for a missing, hidden, group or empty layer (the colour cleared, its mode kept),
// and for a point outside its bitmap or a format other than RGB8, RGBA8, RGB16,
// RGBA16 (the colour transparent in the layer's mode).
bool GetLayerColorAt(TPixelLayer* Layer, int32_t X, int32_t Y, TDocumentColorPickerColor& Color);
// Always True: transparent where no visible layer has a pixel.
bool GetDocumentColorAt(TDocumentData& Data, int32_t X, int32_t Y, TDocumentColorPickerColor& Color);

// One sample in 16 bits; False where the read fails or the colour is transparent.
bool PickColorAt(TDocumentData& Data, const TPoint& Pos, bool AllLayers, TColorRGBA16& Color);
// The mean of the samples that succeed over offsets Low..High on both axes; False, Color
// untouched, when none does.
bool PickAverageColorAt(TDocumentData& Data, const TPoint& Pos, bool AllLayers, int32_t Low, int32_t High,
                        TColorRGBA16& Color);
bool PickColorOne(TDocumentData& Data, const TPoint& Pos, bool AllLayers, TColorRGBA16& Color);
bool PickColorThree(TDocumentData& Data, const TPoint& Pos, bool AllLayers, TColorRGBA16& Color);
bool PickColorFive(TDocumentData& Data, const TPoint& Pos, bool AllLayers, TColorRGBA16& Color);

}  // namespace velvorin
