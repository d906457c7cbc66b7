/*
 * Runs a caller's procedure over a rectangle of a tiled bitmap, cut into pieces of at most 128 x
 * 128 pixels that may be handled on several threads. Each piece gets its own cleared buffer. When
 * reading, the buffer is filled from the source's tiles; it is then handed to the procedure, and
 * when writing it goes back to the target's tiles. The masked variant keeps the source pixels and
 * the procedure's result in separate buffers. Before writing, it combines them per pixel through a
 * grey mask read from the matching piece of the mask bitmap. Refused calls return false before any
 * piece is cut.
 */
#include "document/bitmap/Iterator.h"

#include <cmath>
#include <cstring>

#include "document/bitmap/Buffer.h"
#include "tessel/Composite.h"
#include "tessel/EngineNames.h"
#include "tessel/Parallel.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

constexpr TSize ClipSize{BitmapIteratorClipSize, BitmapIteratorClipSize};

using TMode = TBitmapIteratorProcessMode;

// Returns true when the call must be turned down before any piece is cut.
bool Refused(TTesselBitmap* Src, TTesselBitmap* Dst, TBitmapIteratorProcessModes Modes) {
  const bool write = Modes.Contains(TMode::Write);
  // Writing needs a target whose storage can take the buffer's rows.
  if (write && (!Dst || Dst->ColorFormat() != Src->ColorFormat())) return true;
  // Only the exact Read+Write set compares sizes. Dst cannot be null here, since Write without a
  // target was already refused above.
  if (Modes == TBitmapIteratorProcessModes{TMode::Read, TMode::Write} &&
      (Dst->Width() != Src->Width() || Dst->Height() != Src->Height()))
    return true;
  return false;
}

// A buffer of one piece, 128 x 128 in Format, cleared: positions outside the bitmap
// are never read and must not hand stale memory to a procedure or back to the tiles.
void PrepareBuffer(TTesselBuffer& Buffer, TTesselColorFormat Format) {
  Buffer.SetSize(BitmapIteratorClipSize, BitmapIteratorClipSize, Format);
  TTesselBufferHelper::Clear(Buffer);
}

void ReadPiece(TTesselBitmap& Bitmap, const TRect& Piece, TTesselBuffer& Buffer) {
  // Tile coordinates are inclusive, hence Right - 1 and Bottom - 1. The row stride is the piece's
  // width times bytes per pixel, so rows lie packed at the start of the 128 x 128 buffer rather
  // than at its full width.
  Bitmap.TileManager()->ReadTileData(Piece.Left, Piece.Top, Piece.Right - 1, Piece.Bottom - 1, Buffer.Bits(),
                                     int64_t(Piece.Width()) * Bitmap.Bpp());
}

void WritePiece(TTesselBitmap& Bitmap, const TRect& Piece, const TTesselBuffer& Buffer) {
  // A target without a tile manager takes nothing, and the piece is dropped without error.
  if (!Bitmap.TileManager()) return;
  Bitmap.TileManager()->WriteTileData(Piece.Left, Piece.Top, Piece.Right - 1, Piece.Bottom - 1, Buffer.Bits(),
                                      int64_t(Piece.Width()) * Bitmap.Bpp());
}

// Lowers the coverage channel of a pixel by the mask value; a pixel left without
// coverage becomes the format's empty pixel.
template <class TPixel, class TChannel>
void ClearChannel(TPixel& P, TChannel& C, uint32_t Keep, bool Sixteen, const TPixel& Empty) {
  // Keep is the mask's complement on the channel's scale. For 8 bits, alpha 200 under mask 255
  // gives Keep 0, so v is 0 and the pixel becomes Empty. For 16 bits, alpha 32768 under mask 16384
  // gives (32768 * 16384) >> 15 = 16384.
  const uint32_t v = Sixteen ? (uint32_t(C) * Keep) >> 15 : Div255Table[uint32_t(C) * Keep];
  C = static_cast<TChannel>(v);
  if (v == 0) P = Empty;
}

void ClearPixels(TTesselBuffer& SrcBuffer, const TTesselBuffer& MaskBuffer, int64_t Count,
                 const TColorRGB16& ClearColor, TPixelCombineEvent BlendProc) {
  // The mask's depth picks the loop. An 8-bit mask handles only the 8-bit formats listed, and a
  // 16-bit mask only the 16-bit ones. Any other format ends the pass at the first pixel whose mask
  // is not zero.
  const bool mask16 = MaskBuffer.ColorFormat() == TTesselColorFormat::Gray16;
  const uint8_t* m8 = MaskBuffer.Bits();
  const auto* m16 = reinterpret_cast<const uint16_t*>(MaskBuffer.Bits());
  uint8_t* p = SrcBuffer.Bits();
  const TTesselColorFormat format = SrcBuffer.ColorFormat();
  const TColorRGB8 clear8{Channel16To8(ClearColor.B), Channel16To8(ClearColor.G), Channel16To8(ClearColor.R)};
  if (!mask16) {
    for (int64_t i = 0; i < Count; ++i) {
      const uint8_t m = m8[i];
      if (m == 0) continue;
      switch (format) {
        // Without an alpha channel, clearing blends the clear colour into the pixel, weighted by
        // the mask value.
        case TTesselColorFormat::RGB8: BlendProc(&clear8, p + i * 3, m, nullptr); break;
        case TTesselColorFormat::RGBA8: {
          auto& px = reinterpret_cast<TColorRGBA8*>(p)[i];
          ClearChannel(px, px.A, 255u - m, false, EmptyPixelValues.RGBA8);
          break;
        }
        case TTesselColorFormat::Impasto8: {
          auto& px = reinterpret_cast<TColorImp8*>(p)[i];
          ClearChannel(px, px.M, 255u - m, false, EmptyPixelValues.Impasto8);
          break;
        }
        default: return;
      }
    }
    return;
  }
  for (int64_t i = 0; i < Count; ++i) {
    // 16-bit mask values are capped at 32768, the full weight on this scale, so 32768 - m never
    // wraps below zero.
    const uint32_t m = m16[i] < 32768 ? m16[i] : 32768;
    if (m == 0) continue;
    switch (format) {
      case TTesselColorFormat::RGB16: BlendProc(&ClearColor, p + i * 6, uint16_t(m), nullptr); break;
      case TTesselColorFormat::RGBA16: {
        auto& px = reinterpret_cast<TColorRGBA16*>(p)[i];
        ClearChannel(px, px.A, 32768u - m, true, EmptyPixelValues.RGBA16);
        break;
      }
      case TTesselColorFormat::Impasto16: {
        auto& px = reinterpret_cast<TColorImp16*>(p)[i];
        ClearChannel(px, px.M, 32768u - m, true, EmptyPixelValues.Impasto16);
        break;
      }
      default: return;
    }
  }
}

void MergePiece(TTesselBuffer& SrcBuffer, TTesselBuffer& DstBuffer, const TTesselBuffer& MaskBuffer, int64_t Count,
                TBitmapIteratorMergeMode MergeMode, const TColorRGB16& ClearColor) {
  // The blend procedure is chosen for the procedure's format against the source's, matching the
  // two buffers handed to it below.
  const TPixelCombineEvent blend =
      CompositePixelProcs(DstBuffer.ColorFormat(), SrcBuffer.ColorFormat(), TTesselBlendMode::Blend);
  const TTesselColorFormat maskFormat = MaskBuffer.ColorFormat();
  const bool mask8 = maskFormat == TTesselColorFormat::Gray8;
  const bool mask16 = maskFormat == TTesselColorFormat::Gray16;
  switch (MergeMode) {
    case TBitmapIteratorMergeMode::Blend:
    case TBitmapIteratorMergeMode::BlendNot: {
      // Without a grey mask nothing is merged, and srcBuffer goes out as it was read, or still
      // cleared without Read.
      if (!mask8 && !mask16) return;
      // BlendNot first swaps each pixel's source and result bytes, so the mask weighs the two the
      // other way round.
      const bool swap = MergeMode == TBitmapIteratorMergeMode::BlendNot;
      uint8_t* s = SrcBuffer.Bits();
      uint8_t* d = DstBuffer.Bits();
      const int sb = SrcBuffer.Bpp(), db = DstBuffer.Bpp();
      const uint8_t* m8 = MaskBuffer.Bits();
      const auto* m16 = reinterpret_cast<const uint16_t*>(MaskBuffer.Bits());
      for (int64_t i = 0; i < Count; ++i, s += sb, d += db) {
        if (swap) {
          uint8_t t[8];
          std::memcpy(t, s, size_t(sb));
          std::memcpy(s, d, size_t(sb));
          std::memcpy(d, t, size_t(sb));
        }
        // The mask is indexed by pixel number, because mask, source and result rows are all packed
        // at the piece's width.
        blend(d, s, mask8 ? m8[i] : m16[i], nullptr);
      }
      return;
    }
    case TBitmapIteratorMergeMode::Clear:
      // Clear ignores the procedure's result and clears the source pixels wherever the mask is
      // set.
      if (mask8 || mask16) ClearPixels(SrcBuffer, MaskBuffer, Count, ClearColor, blend);
      return;
    case TBitmapIteratorMergeMode::None: {
      // None ignores the mask and takes the procedure's result wholesale, cut to the smaller of
      // the two buffers.
      const int64_t n = SrcBuffer.Size() < DstBuffer.Size() ? SrcBuffer.Size() : DstBuffer.Size();
      std::memcpy(SrcBuffer.Bits(), DstBuffer.Bits(), size_t(n));
      return;
    }
  }
}

}  // namespace

bool TBitmapIterator::Process(TTesselBitmap* Src, TTesselBitmap* Dst, const TRect& Area, TTesselParallelMode Mode,
                              TBitmapIteratorProcessModes ProcessModes, const TBitmapIteratorProcedure& Proc) {
  if (!Src || Src->Empty() || Area.IsEmpty() || !Proc) return false;
  if (Refused(Src, Dst, ProcessModes)) return false;
  const bool read = ProcessModes.Contains(TMode::Read);
  const bool write = ProcessModes.Contains(TMode::Write);
  TTesselParallel::ForEachClip(Area, ClipSize, Mode, [&](const TRect& Piece) {
    // A buffer per piece keeps concurrent pieces from sharing memory. Without Read, the procedure
    // starts from the cleared buffer.
    TTesselBuffer buffer;
    PrepareBuffer(buffer, Src->ColorFormat());
    // An empty buffer after sizing means its storage could not be had, and this is reported as
    // bad_alloc.
    if (buffer.Empty()) throw std::bad_alloc();
    if (read) ReadPiece(*Src, Piece, buffer);
    Proc(Piece, buffer);
    if (write) WritePiece(*Dst, Piece, buffer);
  });
  return true;
}

bool TBitmapIterator::Process(TTesselBitmap* Src, TTesselBitmap* Dst, TTesselBitmap* Mask, const TRect& Area,
                              const TRect& MaskArea, TTesselParallelMode Mode,
                              TBitmapIteratorProcessModes ProcessModes, TBitmapIteratorMergeMode MergeMode,
                              const TColorRGB16& ClearColor, const TBitmapIteratorProcedure& Proc) {
  if (!Src || Src->Empty() || !Mask || Mask->Empty() || Area.IsEmpty() || MaskArea.IsEmpty() || !Proc) return false;
  if (Refused(Src, Dst, ProcessModes)) return false;
  // Without a target the procedure's buffer still needs a format: the source's.
  const TTesselColorFormat dstFormat = Dst && !Dst->Empty() ? Dst->ColorFormat() : Src->ColorFormat();
  const bool read = ProcessModes.Contains(TMode::Read);
  const bool write = ProcessModes.Contains(TMode::Write);
  // The offsets carry a piece from Area into the mask. With Area's left at 100 and MaskArea's left
  // at 0 the offset is -100, so the piece starting at column 228 reads mask column 128.
  const int32_t offsetX = MaskArea.Left - Area.Left;
  const int32_t offsetY = MaskArea.Top - Area.Top;
  TTesselParallel::ForEachClip(Area, ClipSize, Mode, [&](const TRect& Piece) {
    TTesselBuffer srcBuffer, dstBuffer, maskBuffer;
    PrepareBuffer(srcBuffer, Src->ColorFormat());
    PrepareBuffer(dstBuffer, dstFormat);
    PrepareBuffer(maskBuffer, Mask->ColorFormat());
    if (srcBuffer.Empty() || dstBuffer.Empty() || maskBuffer.Empty()) throw std::bad_alloc();
    if (read) {
      ReadPiece(*Src, Piece, srcBuffer);
      // A target of fewer bytes per pixel holds less than the source buffer.
      const int64_t n = srcBuffer.Size() < dstBuffer.Size() ? srcBuffer.Size() : dstBuffer.Size();
      std::memcpy(dstBuffer.Bits(), srcBuffer.Bits(), size_t(n));
    }
    // The procedure works on the target-format copy, while srcBuffer keeps the untouched source
    // pixels for the merge.
    Proc(Piece, dstBuffer);
    // Without Write nothing is merged and the mask is never read.
    if (!write) return;
    const TRect maskPiece{Piece.Left + offsetX, Piece.Top + offsetY, Piece.Right + offsetX, Piece.Bottom + offsetY};
    Mask->TileManager()->ReadTileData(maskPiece.Left, maskPiece.Top, maskPiece.Right - 1, maskPiece.Bottom - 1,
                                      maskBuffer.Bits(), int64_t(Piece.Width()) * Mask->Bpp());
    // Count covers every pixel of the piece; a 128 x 40 edge piece gives 5120. After the merge,
    // srcBuffer, not the procedure's buffer, is what goes to the target.
    MergePiece(srcBuffer, dstBuffer, maskBuffer, int64_t(Piece.Width()) * Piece.Height(), MergeMode, ClearColor);
    WritePiece(*Dst, Piece, srcBuffer);
  });
  return true;
}

int32_t TBitmapIterator::Clips(const TRect& Area) {
  if (Area.IsEmpty()) return 0;
  // Partial pieces at the right and bottom count as whole ones. For example, 300 x 130 gives 3
  // columns and 2 rows, so 6 pieces.
  const double cols = std::ceil(double(Area.Width()) / BitmapIteratorClipSize);
  const double rows = std::ceil(double(Area.Height()) / BitmapIteratorClipSize);
  return int32_t(cols * rows);
}

}  // namespace velvorin
