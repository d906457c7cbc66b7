#pragma once
// Algorithms on grey selection masks: move to a new rectangle, invert, trim to the
// set values and combine with another mask. Each takes the mask's document
// rectangle and returns its new one. Masks other than Gray8 and Gray16 are left
// alone.
#include <cstdint>

#include "tessel/Bitmap.h"
#include "tessel/Selection.h"
#include "tessel/Types.h"

namespace velvorin {

// Moves Mask to NewLocation keeping every value at its document position; the new
// area reads 0 (all of it first, with Clear). Same rounded size and place: nothing
// happens.
TFloatRect ResizeMaskBitmap(TTesselBitmap& Mask, const TFloatRect& Location, const TFloatRect& NewLocation, bool Clear);
void InvertMaskBitmap(TTesselBitmap& Mask);
// Shrinks Mask to the bounding box of its non-zero values; no value set leaves an
// empty mask at (0, 0, 0, 0).
TFloatRect TrimMaskBitmap(TTesselBitmap& Mask, const TFloatRect& Location);
// The highest value of the mask (0 for an empty or non-grey one), read only from the
// tiles that hold data.
uint16_t MaskMaximum(TTesselBitmap& Mask);
// Combines Data (covering SrcRect) into Mask (covering Location). Normal replaces the
// mask; with Extend the mask first grows to hold Data. Data of the other grey depth
// is converted to the mask's depth first.
TFloatRect AddMaskBitmap(TTesselBitmap& Mask, TTesselBitmap& Data, const TFloatRect& Location, const TRect& SrcRect,
                         TTesselSelectionAddMode Mode, bool Extend);

// Line routines (s from Src, d in Dst; M and Data unused): union, removal and
// intersection of mask values.
void MaskAddLine8(const void* Src, void* Dst, uint32_t Count, uint16_t M, TTesselPersistent* Data);
void MaskAddLine16(const void* Src, void* Dst, uint32_t Count, uint16_t M, TTesselPersistent* Data);
void MaskSubtractLine8(const void* Src, void* Dst, uint32_t Count, uint16_t M, TTesselPersistent* Data);
void MaskSubtractLine16(const void* Src, void* Dst, uint32_t Count, uint16_t M, TTesselPersistent* Data);
void MaskCutLine8(const void* Src, void* Dst, uint32_t Count, uint16_t M, TTesselPersistent* Data);
void MaskCutLine16(const void* Src, void* Dst, uint32_t Count, uint16_t M, TTesselPersistent* Data);

// Rounded edges of a float rectangle (halves to even).
TRect RoundedRect(const TFloatRect& R);

}  // namespace velvorin
