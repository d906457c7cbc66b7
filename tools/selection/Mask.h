#pragma once
// A rectangle or ellipse rendered into a new selection mask, with room around it for
// the soft edge of a feather, and where that mask lies in the document.
#include <cstdint>
#include <memory>

#include "tessel/Bitmap.h"
#include "tessel/Types.h"
#include "tools/interfaces/SelectionTool.h"

namespace velvorin {

// The margin a feather needs on every side: Feather x 1.5, halves to even.
int32_t SelectionMaskMargin(uint8_t Feather);

// Softens a mask by Feather: a Gaussian blur of radius Min(Min(W, H) / 2, Feather x 2),
// W and H including the margins. Nothing for Feather 0 or an empty mask.
void FeatherSelectionMask(TTesselBitmap& Mask, uint8_t Feather);

// |Size| plus the margin on every side, in Format (Gray8 or Gray16); 0 outside the
// shape, the full value inside, softened when Feather > 0.
std::unique_ptr<TTesselBitmap> CreateSelectionMask(const TSize& Size, TTesselColorFormat Format,
                                                   TSelectionToolShape Shape, uint8_t Feather, bool AntiAlias);

// The dragged rectangle from Pos to Pos + Size, normalised and grown to the mask's
// size about its centre.
TRect GetSelectionMaskArea(const TPoint& Pos, const TSize& Size, const TTesselBitmap& Mask);

}  // namespace velvorin
