#pragma once
// Grey masks from the colours of a bitmap (magic wand, paint bucket): every pixel
// within a tolerance of the reference colours gets a mask value, full or, with
// anti-aliasing, graded at the edge of the tolerance. The contiguous mask grows from
// a start pixel over 4-connected neighbours; the global mask tests every pixel of
// the area. The mask has the source's size, Gray8 for 8-bit and Gray16 for 16-bit
// sources; the caller owns it.
#include <cstdint>
#include <memory>

#include "document/operations/MaskHelper.h"
#include "tessel/Bitmap.h"
#include "tessel/Types.h"

namespace velvorin {

// The reference is the pixel at Start. A Start outside the source, or outside the
// area (clipped to the source), gives an empty bitmap without size.
std::unique_ptr<TTesselBitmap> CreateContiguousMask(TTesselBitmap& Source, TPoint Start, const TRect& Area,
                                                    uint8_t Tolerance, bool AntiAlias, bool Transparency);
std::unique_ptr<TTesselBitmap> CreateContiguousMask(TTesselBitmap& Source, const TPixelPointers& Colors, TPoint Start,
                                                    const TRect& Area, uint8_t Tolerance, bool AntiAlias,
                                                    bool Transparency);
// The reference is the pixel at Start (an empty bitmap when it lies outside).
std::unique_ptr<TTesselBitmap> CreateGlobalMask(TTesselBitmap& Source, TPoint Start, const TRect& Area,
                                                uint8_t Tolerance, bool AntiAlias, bool Transparency);
// Start plays no part.
std::unique_ptr<TTesselBitmap> CreateGlobalMask(TTesselBitmap& Source, const TPixelPointers& Colors, TPoint Start,
                                                const TRect& Area, uint8_t Tolerance, bool AntiAlias,
                                                bool Transparency);

}  // namespace velvorin
