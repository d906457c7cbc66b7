/*
 * Copies an area between tiled bitmaps in one of two ways. The masked copy reads source and mask
 * one clip piece at a time into reusable buffers, blends each source pixel over an empty
 * destination pixel weighted by its mask value, and writes the piece over the destination. The
 * blended copy hands the rectangles to a stretch transfer whose line callback composites in the
 * given blend mode. Both return false for a null or empty bitmap.
 */
#include "document/bitmap/Copy.h"

#include "document/bitmap/Buffer.h"
#include "platform/Scope.h"
#include "tessel/Buffer.h"
#include "tessel/Composite.h"
#include "tessel/Parallel.h"
#include "tessel/TileManager.h"
#include "tessel/Transfer.h"

namespace velvorin {

bool TBitmapCopy::Copy(TTesselBitmap* Src, const TRect& SrcRect, TTesselBitmap* Dst, const TRect& DstRect,
                       TTesselBitmap* Mask, const TRect& MaskRect, TTesselParallelMode) {
  // A null or empty mask fails the masked copy; it never falls back to a plain copy.
  if (!Src || Src->Empty() || !Dst || Dst->Empty() || !Mask || Mask->Empty()) return false;
  if (SrcRect.Width() != DstRect.Width() || SrcRect.Width() != MaskRect.Width() ||
      SrcRect.Height() != DstRect.Height() || SrcRect.Height() != MaskRect.Height())
    return false;
  // Sizes have been checked equal, so an empty destination area copies nothing and still succeeds.
  if (DstRect.IsEmpty()) return true;
  // The buffers hold one piece of the clip grid, not the whole area.
  const TSize clip = GetParallelClipSize(SrcRect, DstRect);
  TTesselBuffer srcBuffer, dstBuffer, maskBuffer;
  srcBuffer.SetSize(clip.Width, clip.Height, Src->ColorFormat());
  dstBuffer.SetSize(clip.Width, clip.Height, Dst->ColorFormat());
  maskBuffer.SetSize(clip.Width, clip.Height, Mask->ColorFormat());
  if (srcBuffer.Empty() || dstBuffer.Empty() || maskBuffer.Empty()) return false;
  const TPixelCombineEvent blend = CompositePixelProcs(Src->ColorFormat(), Dst->ColorFormat(), TTesselBlendMode::Blend);
  const bool mask8 = Mask->ColorFormat() == TTesselColorFormat::Gray8;
  const bool mask16 = Mask->ColorFormat() == TTesselColorFormat::Gray16;
  // These offsets map a destination position to the source and the mask. For example, SrcRect.Left
  // 10 and DstRect.Left 4 give srcDX 6, so destination column 4 reads source column 10.
  const int32_t srcDX = SrcRect.Left - DstRect.Left, srcDY = SrcRect.Top - DstRect.Top;
  const int32_t maskDX = MaskRect.Left - DstRect.Left, maskDY = MaskRect.Top - DstRect.Top;
  // The three buffers serve every piece, so the pieces run one after the other.
  TTesselParallel::ForEachClipST(DstRect, clip, [&](const TRect& Piece) {
    const int32_t w = Piece.Width();
    // The destination's current pixels are never read: each piece starts as empty pixels and
    // replaces them.
    TTesselBufferHelper::FillEmpty(dstBuffer);
    // Positions outside the source or the mask are not read: they count as
    // unselected rather than as leftovers of the previous piece.
    TTesselBufferHelper::Clear(srcBuffer);
    TTesselBufferHelper::Clear(maskBuffer);
    // Corners are inclusive. The stride w * Bpp packs rows at the piece's width, so pixel i of the
    // source, mask and destination buffers is the same position.
    Src->TileManager()->ReadTileData(Piece.Left + srcDX, Piece.Top + srcDY, Piece.Right - 1 + srcDX,
                                     Piece.Bottom - 1 + srcDY, srcBuffer.Bits(), int64_t(w) * Src->Bpp());
    Mask->TileManager()->ReadTileData(Piece.Left + maskDX, Piece.Top + maskDY, Piece.Right - 1 + maskDX,
                                      Piece.Bottom - 1 + maskDY, maskBuffer.Bits(), int64_t(w) * Mask->Bpp());
    // With a mask that is neither Gray8 nor Gray16, no blending happens and the piece is written
    // as empty pixels.
    if (mask8 || mask16) {
      const int64_t count = int64_t(w) * Piece.Height();
      const uint8_t* s = srcBuffer.Bits();
      uint8_t* d = dstBuffer.Bits();
      const int sb = srcBuffer.Bpp(), db = dstBuffer.Bpp();
      const uint8_t* m8 = maskBuffer.Bits();
      const auto* m16 = reinterpret_cast<const uint16_t*>(maskBuffer.Bits());
      for (int64_t i = 0; i < count; ++i, s += sb, d += db) blend(s, d, mask8 ? m8[i] : m16[i], nullptr);
    }
    Dst->TileManager()->WriteTileData(Piece.Left, Piece.Top, Piece.Right - 1, Piece.Bottom - 1, dstBuffer.Bits(),
                                      int64_t(w) * Dst->Bpp());
  });
  return true;
}

bool TBitmapCopy::Copy(TTesselBitmap* Src, const TRect& SrcRect, TTesselBitmap* Dst, const TRect& DstRect,
                       TTesselBlendMode BlendMode) {
  if (!Src || Src->Empty() || !Dst || Dst->Empty()) return false;
  // The stretch copy needs positive sizes on both rectangles; the sizes may differ.
  if (SrcRect.Width() <= 0 || SrcRect.Height() <= 0 || DstRect.Width() <= 0 || DstRect.Height() <= 0) return false;
  TUpdateScope update(*Dst);
  TTesselStretchTransferParams params;
  params.DstRect = DstRect;
  params.DstClip = DstRect;
  params.SrcRect = SrcRect;
  params.CombineCallBack = CompositeLineProcs(Src->ColorFormat(), Dst->ColorFormat(), BlendMode);
  // This runs single-threaded whatever the caller wants.
  StretchTransferTiled(*Dst, *Src, params, TTesselParallelMode::SingleThreaded);
  return true;
}

}  // namespace velvorin
