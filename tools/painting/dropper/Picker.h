#pragma once
// Reading the colour at a document point: one layer's pixel, or every visible layer
// composited bottom up, each with its blend mode and opacity onto transparent, in the
// document's depth; and the dropper's samples widened to 16 bits.
#include <cstdint>

#include "document/DocumentData.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

// A colour in either depth: B, G, R, A as bytes (the first four) or as 16-bit words.
struct TDocumentColorPickerColor {
  union {
    TColorRGBA8 C8;
    TColorRGBA16 C16;
  };
  TTesselColorMode Mode = TTesselColorMode::None;
  TDocumentColorPickerColor() : C16{0, 0, 0, 0} {}
};

// False (colour cleared) for a missing, hidden, group or empty layer, a point outside
// its bitmap or a format other than RGB8, RGBA8, RGB16, RGBA16.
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
