#pragma once
// Pixel transfers: move a rectangle out of a tiled bitmap into another map and
// compose it there row by row through a compositor line routine, unscaled or
// stretched by nearest-neighbour sampling, optionally in parallel pieces. Every
// source rectangle is read from the tiles once, so no tile stays locked while
// pixels are combined.
#include <cstdint>
#include <functional>

#include "tessel/BackBuffer.h"
#include "tessel/Bitmap.h"
#include "tessel/Buffer.h"
#include "tessel/Configuration.h"
#include "tessel/Types.h"

namespace velvorin {

// Half-open rectangle helpers: the empty rectangle when the two do not meet.
TRect IntersectRect(const TRect& A, const TRect& B);
// The smallest rectangle holding both; an empty one contributes nothing.
TRect UnionRect(const TRect& A, const TRect& B);
TRect OffsetRect(const TRect& R, int32_t Dx, int32_t Dy);

// Hands Proc the rows of rectangle D of a map (first row, stride in bytes): in place
// for contiguous buffers; for tiled bitmaps a temporary read once before and written
// back once after. D must lie inside the map.
void ModifyRows(TTesselCustomMap& Dst, const TRect& D, const std::function<void(uint8_t* First, int64_t Stride)>& Proc);

struct TTesselBlockTransferParams {
  TPoint DstPoint;   // destination pixel that receives SrcRect's top-left
  TRect DstClip;     // destination rectangle that may be written
  TRect SrcRect;     // source rectangle
  TLineCombineEvent CombineCallBack = nullptr;
};

struct TTesselStretchTransferParams {
  TRect DstRect;  // where the whole SrcRect maps onto
  TRect DstClip;  // part of the destination to write
  TRect SrcRect;
  TLineCombineEvent CombineCallBack = nullptr;
  // The sampling of scaled transfers: True repeats source pixels from the top-left
  // edges (enlarging views), False spreads the samples so the first and last
  // destination pixels take the first and last source pixels. It travels with each
  // transfer, so data operations never depend on the zoom of some view.
  bool Magnification = true;
};

// The sampling the image controls last chose from their view scale (scale >= 1).
// Only display code reads it, to fill Magnification of its own transfers.
extern bool StretchMagnification;

// Unscaled copy into a contiguous buffer; SrcRect is clipped to the source.
void TransferBlock(TTesselBuffer& Dst, TTesselBitmap& Src, TTesselBlockTransferParams& Params);

// Scaled (or, for equal sizes, unscaled) transfer into a 32-bit back buffer or into
// another tiled bitmap. A SrcRect reaching outside the source bitmap is refused
// (logged, nothing drawn); pixels are never read outside SrcRect.
void StretchTransfer(TTesselBackBuffer& Dst, TTesselBitmap& Src, TTesselStretchTransferParams& Params);
void StretchTransfer(TTesselBitmap& Dst, TTesselBitmap& Src, TTesselStretchTransferParams& Params);

// StretchTransfer over DstClip in pieces of GetParallelClipSize, on the engine pool
// when Mode is MultiThreaded.
void StretchTransferTiled(TTesselBackBuffer& Dst, TTesselBitmap& Src, TTesselStretchTransferParams Params,
                          TTesselParallelMode Mode);
void StretchTransferTiled(TTesselBitmap& Dst, TTesselBitmap& Src, TTesselStretchTransferParams Params,
                          TTesselParallelMode Mode);

// The part of P.DstRect whose pixels the stretched transfer P samples from pixels of
// SrcArea (source coordinates): where a change of those pixels shows, and nowhere
// else. Empty when no destination pixel samples SrcArea.
TRect StretchedArea(const TTesselStretchTransferParams& P, const TRect& SrcArea);

// 128 x 128 destination pieces, smaller when reducing so that a piece reads about
// 128 x 128 source pixels.
TSize GetParallelClipSize(const TRect& SrcRect, const TRect& DstRect);

// Copies pixel Index of a packed source row to Dst.
void CopyPixel8(const void* SrcRow, int32_t Index, void* Dst);
void CopyPixel16(const void* SrcRow, int32_t Index, void* Dst);
void CopyPixel24(const void* SrcRow, int32_t Index, void* Dst);
void CopyPixel32(const void* SrcRow, int32_t Index, void* Dst);
void CopyPixel48(const void* SrcRow, int32_t Index, void* Dst);
void CopyPixel64(const void* SrcRow, int32_t Index, void* Dst);

}  // namespace velvorin
