#pragma once
// What the operations that change a whole document's geometry or depth share: new
// canvas sizes and modes, temporary copies of bitmaps, cutting a bitmap to a
// rectangle and the progress units.
#include <cstdint>
#include <memory>

#include "document/DocumentData.h"
#include "tessel/Bitmap.h"
#include "tessel/Types.h"

namespace velvorin {

// The engine document at a new size or mode, keeping the rest.
void AdjustDocumentSize(TDocumentData& Document, int32_t Width, int32_t Height);
void AdjustDocumentMode(TDocumentData& Document, TTesselColorMode Mode);

// A bitmap sharing Bitmap's written tiles (copy-on-write), with its size, format and
// fill colour.
std::unique_ptr<TTesselBitmap> TemporaryCopy(TTesselBitmap& Bitmap);

// Bitmap becomes its own rectangle R (bitmap coordinates, inside it); an empty R
// leaves it empty. Nothing for an empty bitmap.
void CutBitmap(TTesselBitmap& Bitmap, const TRect& R);

// Saved selections + pixel layers + layers with impasto: the bitmaps that account
// for 100 progress steps each.
int32_t ScaledBitmapCount(TDocumentData& Document);

// Each edge of a float rectangle moved by the offset in double and stored as float.
TFloatRect OffsetFloatRect(const TFloatRect& Rect, double DX, double DY);

}  // namespace velvorin
