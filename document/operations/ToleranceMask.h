#pragma once
// Grey masks from the colours of a bitmap (magic wand, paint bucket): every pixel
// within a tolerance of the reference colours gets a mask value, full or, with
// anti-aliasing, graded at the edge of the tolerance. The contiguous mask grows from
// a start pixel over 4-connected neighbours; the global mask tests every pixel of
// the area. The mask has the source's size, Gray8 for 8-bit and Gray16 for 16-bit
// sources; the caller owns it. Pixel data is made only for the tiles the fill looks
// at; the rest of the mask reads as 0 without memory of its own.
#include <cstdint>
#include <functional>
#include <memory>

#include "document/operations/MaskHelper.h"
#include "tessel/Bitmap.h"
#include "tessel/Types.h"

namespace velvorin {

// Which positions of the mask get a tile. Whole: every one (the tiles the fill never
// reached are left unfilled and read as 0), a bitmap every engine routine takes, as
// a selection does. Reached: only those the fill looked at; the others have no tile
// at all, so a fill of a small region of a large bitmap costs that region. Such a mask
// is for routines that pass over positions without a tile (MaskMaximum,
// ForEachMaskTile below).
enum class TMaskCoverage : uint8_t { Whole, Reached };

// Proc(tile number, tile) for every position of Mask holding a tile in memory with a
// pixel above 0, on the engine pool; the tile is locked for reading meanwhile.
// Tiles that are all 0 and positions without a tile are passed over.
void ForEachMaskTile(TTesselBitmap& Mask, const std::function<void(int32_t, const TTesselTile&)>& Proc);

// Cuts Mask (Gray8 or Gray16, either coverage) by Selection, which lies over
// SelectionRect in Mask's coordinates with that rectangle's size and Mask's format:
// outside the rectangle values become 0, inside each is scaled by the selection's
// value as AddMaskBitmap's Cut scales it. Only positions holding a tile are touched
// and none is added, so a Reached mask keeps the size of the fill.
void CutMaskBySelection(TTesselBitmap& Mask, TTesselBitmap& Selection, const TRect& SelectionRect);

// The reference is the pixel at Start. A Start outside the source, or outside the
// area (clipped to the source), gives an empty bitmap without size.
std::unique_ptr<TTesselBitmap> CreateContiguousMask(TTesselBitmap& Source, TPoint Start, const TRect& Area,
                                                    uint8_t Tolerance, bool AntiAlias, bool Transparency,
                                                    TMaskCoverage Coverage = TMaskCoverage::Whole);
std::unique_ptr<TTesselBitmap> CreateContiguousMask(TTesselBitmap& Source, const TPixelPointers& Colors, TPoint Start,
                                                    const TRect& Area, uint8_t Tolerance, bool AntiAlias,
                                                    bool Transparency, TMaskCoverage Coverage = TMaskCoverage::Whole);
// The reference is the pixel at Start (an empty bitmap when it lies outside).
std::unique_ptr<TTesselBitmap> CreateGlobalMask(TTesselBitmap& Source, TPoint Start, const TRect& Area,
                                                uint8_t Tolerance, bool AntiAlias, bool Transparency,
                                                TMaskCoverage Coverage = TMaskCoverage::Whole);
// Start plays no part.
std::unique_ptr<TTesselBitmap> CreateGlobalMask(TTesselBitmap& Source, const TPixelPointers& Colors, TPoint Start,
                                                const TRect& Area, uint8_t Tolerance, bool AntiAlias,
                                                bool Transparency, TMaskCoverage Coverage = TMaskCoverage::Whole);

}  // namespace velvorin
