#include "tessel/Transfer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "tessel/Logger.h"
#include "tessel/LowLevel.h"
#include "tessel/Parallel.h"
#include "tessel/Tile.h"
#include "tessel/TileManager.h"

namespace velvorin {

bool StretchMagnification = true;

namespace {

// A temporary pixel block. Uninitialised when the tiles will fill all of it; zeroed
// when part of it lies outside the map being read, so no stale bytes get composed.
// Blocks up to a megabyte are kept per thread and reused, so transfers of tile-sized
// pieces allocate nothing; a transfer may hold two at once (source and destination).
class TScratch {
 public:
  TScratch(size_t bytes, bool zeroed) {
    TPool& pool = Pool();
    if (bytes <= KeptBytes && pool.Depth < pool.Blocks.size()) {
      std::vector<uint8_t>& block = pool.Blocks[pool.Depth++];
      if (block.size() < bytes) block.resize(bytes);
      FData = block.data();
      FPooled = true;
    } else {
      FOwned.reset(new uint8_t[bytes]);
      FData = FOwned.get();
    }
    if (zeroed) std::memset(FData, 0, bytes);
  }
  ~TScratch() {
    if (FPooled) --Pool().Depth;
  }
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;
  uint8_t* data() const { return FData; }

 private:
  static constexpr size_t KeptBytes = size_t(1) << 20;
  struct TPool {
    std::vector<std::vector<uint8_t>> Blocks = std::vector<std::vector<uint8_t>>(4);
    size_t Depth = 0;
  };
  static TPool& Pool() {
    thread_local TPool pool;
    return pool;
  }
  std::unique_ptr<uint8_t[]> FOwned;
  uint8_t* FData = nullptr;
  bool FPooled = false;
};

bool Inside(const TTesselCustomMap& map, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return x1 >= 0 && y1 >= 0 && x2 < map.Width() && y2 < map.Height();
}

// Sides in 64 bits: hostile rectangles must not overflow.
int64_t Width64(const TRect& r) { return int64_t(r.Right) - r.Left; }
int64_t Height64(const TRect& r) { return int64_t(r.Bottom) - r.Top; }

int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Rows of destination rectangle D of a contiguous map, written in place.
template <class TRowsProc>
void WithDestinationRows(TTesselBuffer& dst, const TRect& d, TRowsProc proc) {
  const int64_t stride = int64_t(dst.Width()) * dst.Bpp();
  proc(dst.GetPixelPtr(d.Left, d.Top), stride);
}

// Rows of destination rectangle D of a tiled bitmap. Inside one tile they are
// combined in the tile itself; a larger D is read once into a temporary, combined
// there and written back once.
template <class TRowsProc>
void WithDestinationRows(TTesselBitmap& dst, const TRect& d, TRowsProc proc) {
  TTesselTileManager* tiles = dst.TileManager();
  if (d.Left / TesselTileSize == (d.Right - 1) / TesselTileSize &&
      d.Top / TesselTileSize == (d.Bottom - 1) / TesselTileSize) {
    TTesselTile* tile = tiles->GetTile(d.Left, d.Top, TileOptionsReadWrite);
    if (!tile) return;
    const int64_t tileStride = int64_t(tile->Width) * tile->Bpp;
    const int32_t tx = d.Left & (TesselTileSize - 1), ty = d.Top & (TesselTileSize - 1);
    try {
      proc(static_cast<uint8_t*>(tile->Data) + ty * tileStride + int64_t(tx) * tile->Bpp, tileStride);
    } catch (...) {
      tiles->ReleaseTile(tile);
      throw;
    }
    tiles->ReleaseTile(tile);
    return;
  }
  const int64_t stride = int64_t(d.Width()) * dst.Bpp();
  TScratch rows(size_t(stride) * size_t(d.Height()), false);
  tiles->ReadTileData(d.Left, d.Top, d.Right - 1, d.Bottom - 1, rows.data(), stride);
  proc(rows.data(), stride);
  tiles->WriteTileData(d.Left, d.Top, d.Right - 1, d.Bottom - 1, rows.data(), stride);
}

// The unscaled row routine: source rectangle (X, Y) with D's size onto D.
template <class TDst>
void CopyRows(TDst& dst, const TRect& d, TTesselBitmap& src, int32_t x, int32_t y,
              TLineCombineEvent combine) {
  const int32_t w = d.Width();
  const int32_t h = d.Height();
  if (w <= 0 || h <= 0 || !combine) return;
  const int64_t srcStride = int64_t(w) * src.Bpp();
  TScratch source(size_t(srcStride) * size_t(h), !Inside(src, x, y, x + w - 1, y + h - 1));
  src.TileManager()->ReadTileData(x, y, x + w - 1, y + h - 1, source.data(), srcStride);
  const uint16_t m = src.RealAlpha();
  WithDestinationRows(dst, d, [&](uint8_t* first, int64_t dstStride) {
    for (int32_t r = 0; r < h; ++r)
      combine(source.data() + r * srcStride, first + r * dstStride, uint32_t(w), m, nullptr);
  });
}

template <int TBpp>
void BuildRow(const uint8_t* windowRow, const int32_t* columns, int32_t count, uint8_t* row) {
  for (int32_t i = 0; i < count; ++i) std::memcpy(row + size_t(i) * TBpp, windowRow + size_t(columns[i]) * TBpp, TBpp);
}

using TBuildRowProc = void (*)(const uint8_t*, const int32_t*, int32_t, uint8_t*);

TBuildRowProc BuildRowProc(int bpp) {
  switch (bpp) {
    case 1: return &BuildRow<1>;
    case 2: return &BuildRow<2>;
    case 3: return &BuildRow<3>;
    case 4: return &BuildRow<4>;
    case 6: return &BuildRow<6>;
    case 8: return &BuildRow<8>;
    default: return nullptr;
  }
}

// Source coordinate of destination offset i from the rectangle's edge.
int32_t SampleSource(int32_t srcStart, int32_t srcEnd, int64_t offset, float ratio, bool truncate) {
  const double v = double(srcStart) + double(offset) * double(ratio);
  const int64_t s = truncate ? int64_t(std::trunc(v)) : RoundHalfEven(v);
  // The float ratio must never carry a sample past the source rectangle.
  return int32_t(std::clamp<int64_t>(s, srcStart, int64_t(srcEnd) - 1));
}

// One axis of the stretch: the source index of each of the clipped destination's
// count pixels.
void BuildAxisTable(std::vector<int32_t>& table, int32_t srcStart, int32_t srcEnd, int64_t dstSize,
                    int64_t clipOffset, int32_t count, bool magnification, bool singleAtMiddle) {
  table.resize(size_t(count));
  const int64_t srcSize = int64_t(srcEnd) - srcStart;
  if (singleAtMiddle) {
    const int32_t middle = int32_t((int64_t(srcStart) + srcEnd - 1) / 2);
    std::fill(table.begin(), table.end(), middle);
    return;
  }
  float ratio;
  if (magnification)
    ratio = float(double(srcSize) / double(dstSize));
  else
    ratio = dstSize > 1 ? float(double(srcSize - 1) / double(dstSize - 1)) : float(double(srcSize) / double(dstSize));
  for (int32_t i = 0; i < count; ++i)
    table[size_t(i)] = SampleSource(srcStart, srcEnd, i + clipOffset, ratio, magnification);
}

// The scaled row routine. Columns and rows come from tables (both never decrease).
// The destination rows whose samples share a tile row of the source are made
// together: each source tile of that tile row is locked once, and only the sampled
// pixels are gathered from it, straight into the rows, which are then combined.
template <class TDst>
void StretchRows(TDst& dst, const TRect& clip, TTesselBitmap& src, const TTesselStretchTransferParams& p) {
  const TRect& s = p.SrcRect;
  const int64_t dw = Width64(p.DstRect);
  const int64_t dh = Height64(p.DstRect);
  const int32_t cw = clip.Width();
  const int32_t ch = clip.Height();
  if (dw <= 0 || dh <= 0 || cw <= 0 || ch <= 0) return;
  const int bpp = src.Bpp();
  TBuildRowProc build = BuildRowProc(bpp);
  if (!build) return;
  std::vector<int32_t> columns;
  std::vector<int32_t> rows;
  BuildAxisTable(columns, s.Left, s.Right, dw, int64_t(clip.Left) - p.DstRect.Left, cw, p.Magnification, dw <= 1);
  BuildAxisTable(rows, s.Top, s.Bottom, dh, int64_t(clip.Top) - p.DstRect.Top, ch, p.Magnification, dh < 2);
  // Column runs of one source tile each, and each column's place inside its tile.
  std::vector<int32_t> runStarts;
  std::vector<int32_t> inTile(size_t(cw), 0);
  for (int32_t c = 0; c < cw; ++c) {
    if (c == 0 || columns[size_t(c)] / TesselTileSize != columns[size_t(c) - 1] / TesselTileSize) runStarts.push_back(c);
    inTile[size_t(c)] = columns[size_t(c)] & (TesselTileSize - 1);
  }
  runStarts.push_back(cw);
  const size_t rowBytes = size_t(cw) * size_t(bpp);
  std::vector<uint8_t> gathered(rowBytes * TesselTileSize);  // one row per source row of a tile row
  const uint16_t m = src.RealAlpha();
  TTesselTileManager* manager = src.TileManager();
  WithDestinationRows(dst, clip, [&](uint8_t* first, int64_t dstStride) {
    for (int32_t r0 = 0; r0 < ch;) {
      const int32_t tileRow = rows[size_t(r0)] / TesselTileSize;
      int32_t r1 = r0;
      while (r1 < ch && rows[size_t(r1)] / TesselTileSize == tileRow) ++r1;
      const int32_t top = tileRow * TesselTileSize;
      const int32_t firstRow = rows[size_t(r0)] - top;
      for (size_t run = 0; run + 1 < runStarts.size(); ++run) {
        const int32_t c0 = runStarts[run], c1 = runStarts[run + 1];
        TTesselTile* tile = manager->GetTile(columns[size_t(c0)], top, TileOptionsRead);
        if (!tile) continue;
        const auto* data = static_cast<const uint8_t*>(tile->Data);
        const size_t tileStride = size_t(tile->Width) * size_t(bpp);
        int32_t previous = -1;
        for (int32_t r = r0; r < r1; ++r) {
          const int32_t y = rows[size_t(r)] - top;
          if (y == previous) continue;
          previous = y;
          build(data + size_t(y) * tileStride, inTile.data() + c0, c1 - c0,
                gathered.data() + size_t(y - firstRow) * rowBytes + size_t(c0) * size_t(bpp));
        }
        manager->ReleaseTile(tile);
      }
      for (int32_t r = r0; r < r1; ++r)
        p.CombineCallBack(gathered.data() + size_t(rows[size_t(r)] - top - firstRow) * rowBytes, first + r * dstStride,
                          uint32_t(cw), m, nullptr);
      r0 = r1;
    }
  });
}

// A contiguous destination is worked in one piece.
template <class TPieceProc>
void ForEachDestinationPiece(TTesselBuffer&, const TRect& clip, TPieceProc proc) {
  proc(clip);
}

// A tiled destination is worked one destination tile at a time, so that the
// temporaries stay the size of a tile whatever the size of the transfer (clip lies
// inside the bitmap).
template <class TPieceProc>
void ForEachDestinationPiece(TTesselBitmap&, const TRect& clip, TPieceProc proc) {
  for (int32_t y = clip.Top; y < clip.Bottom;) {
    const int32_t bottom = std::min(clip.Bottom, (y | (TesselTileSize - 1)) + 1);
    for (int32_t x = clip.Left; x < clip.Right;) {
      const int32_t right = std::min(clip.Right, (x | (TesselTileSize - 1)) + 1);
      proc(TRect{x, y, right, bottom});
      x = right;
    }
    y = bottom;
  }
}

template <class TDst>
void StretchTransferTo(TDst& dst, TTesselBitmap& src, TTesselStretchTransferParams& p) {
  if (src.Empty() || dst.Empty() || !p.CombineCallBack) return;
  p.DstClip = IntersectRect(IntersectRect(p.DstClip, dst.BoundsRect()), p.DstRect);
  if (p.DstClip.IsEmpty() || p.SrcRect.IsEmpty()) return;
  // Samples are taken anywhere in SrcRect, so it must lie inside the source.
  if (!Inside(src, p.SrcRect.Left, p.SrcRect.Top, p.SrcRect.Right - 1, p.SrcRect.Bottom - 1)) {
    TTesselLogger::Warning("StretchTransfer: the source rectangle lies outside the source bitmap");
    return;
  }
  const bool unscaled = Width64(p.SrcRect) == Width64(p.DstRect) && Height64(p.SrcRect) == Height64(p.DstRect);
  ForEachDestinationPiece(dst, p.DstClip, [&](const TRect& piece) {
    if (unscaled)
      CopyRows(dst, piece, src, ClampToInt32(int64_t(p.SrcRect.Left) + piece.Left - p.DstRect.Left),
               ClampToInt32(int64_t(p.SrcRect.Top) + piece.Top - p.DstRect.Top), p.CombineCallBack);
    else
      StretchRows(dst, piece, src, p);
  });
}

template <class TDst>
void StretchTransferTiledTo(TDst& dst, TTesselBitmap& src, const TTesselStretchTransferParams& params,
                            TTesselParallelMode mode) {
  const TRect area = IntersectRect(IntersectRect(params.DstClip, dst.BoundsRect()), params.DstRect);
  if (area.IsEmpty() || src.Empty()) return;
  TTesselParallel::ForEachClip(area, GetParallelClipSize(params.SrcRect, params.DstRect), mode,
                               [&](const TRect& piece) {
                                 TTesselStretchTransferParams p = params;
                                 p.DstClip = piece;
                                 StretchTransferTo(dst, src, p);
                               });
}

}  // namespace

TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.IsEmpty()) return TRect{};
  return r;
}

TRect UnionRect(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? TRect{} : b;
  if (b.IsEmpty()) return a;
  return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
}

void ModifyRows(TTesselCustomMap& Dst, const TRect& D, const std::function<void(uint8_t*, int64_t)>& Proc) {
  if (D.IsEmpty()) return;
  if (auto* buffer = dynamic_cast<TTesselBuffer*>(&Dst)) {
    if (buffer->Bits()) WithDestinationRows(*buffer, D, Proc);
  } else if (auto* bitmap = dynamic_cast<TTesselBitmap*>(&Dst)) {
    if (bitmap->TileManager()) WithDestinationRows(*bitmap, D, Proc);
  }
}

TRect OffsetRect(const TRect& r, int32_t dx, int32_t dy) {
  return TRect{ClampToInt32(int64_t(r.Left) + dx), ClampToInt32(int64_t(r.Top) + dy),
               ClampToInt32(int64_t(r.Right) + dx), ClampToInt32(int64_t(r.Bottom) + dy)};
}

void TransferBlock(TTesselBuffer& Dst, TTesselBitmap& Src, TTesselBlockTransferParams& Params) {
  const int32_t a = Params.SrcRect.Left;
  const int32_t b = Params.SrcRect.Top;
  Params.DstClip = IntersectRect(Params.DstClip, Dst.BoundsRect());
  Params.SrcRect = Src.Empty() ? TRect{} : IntersectRect(Params.SrcRect, Src.BoundsRect());
  const int32_t dx = ClampToInt32(int64_t(Params.DstPoint.X) - a);
  const int32_t dy = ClampToInt32(int64_t(Params.DstPoint.Y) - b);
  Params.DstClip = IntersectRect(OffsetRect(Params.SrcRect, dx, dy), Params.DstClip);
  Params.SrcRect = Params.DstClip.IsEmpty() ? TRect{} : OffsetRect(Params.DstClip, -dx, -dy);
  if (Params.SrcRect.IsEmpty() || Dst.Empty()) return;
  CopyRows(Dst, Params.DstClip, Src, Params.SrcRect.Left, Params.SrcRect.Top, Params.CombineCallBack);
}

void StretchTransfer(TTesselBackBuffer& Dst, TTesselBitmap& Src, TTesselStretchTransferParams& Params) {
  StretchTransferTo(static_cast<TTesselBuffer&>(Dst), Src, Params);
}

void StretchTransfer(TTesselBitmap& Dst, TTesselBitmap& Src, TTesselStretchTransferParams& Params) {
  StretchTransferTo(Dst, Src, Params);
}

void StretchTransferTiled(TTesselBackBuffer& Dst, TTesselBitmap& Src, TTesselStretchTransferParams Params,
                          TTesselParallelMode Mode) {
  StretchTransferTiledTo(static_cast<TTesselBuffer&>(Dst), Src, Params, Mode);
}

void StretchTransferTiled(TTesselBitmap& Dst, TTesselBitmap& Src, TTesselStretchTransferParams Params,
                          TTesselParallelMode Mode) {
  StretchTransferTiledTo(Dst, Src, Params, Mode);
}

TSize GetParallelClipSize(const TRect& SrcRect, const TRect& DstRect) {
  if (Width64(SrcRect) <= 0) return TSize{128, 128};
  const float ratio = float(double(Width64(DstRect)) / double(Width64(SrcRect)));
  if (ratio < 1) {
    const int32_t side = std::max<int32_t>(1, int32_t(RoundHalfEven(128.0 * ratio)));
    return TSize{side, side};
  }
  return TSize{128, 128};
}

void CopyPixel8(const void* SrcRow, int32_t Index, void* Dst) {
  std::memcpy(Dst, static_cast<const uint8_t*>(SrcRow) + size_t(Index), 1);
}
void CopyPixel16(const void* SrcRow, int32_t Index, void* Dst) {
  std::memcpy(Dst, static_cast<const uint8_t*>(SrcRow) + size_t(Index) * 2, 2);
}
void CopyPixel24(const void* SrcRow, int32_t Index, void* Dst) {
  std::memcpy(Dst, static_cast<const uint8_t*>(SrcRow) + size_t(Index) * 3, 3);
}
void CopyPixel32(const void* SrcRow, int32_t Index, void* Dst) {
  std::memcpy(Dst, static_cast<const uint8_t*>(SrcRow) + size_t(Index) * 4, 4);
}
void CopyPixel48(const void* SrcRow, int32_t Index, void* Dst) {
  std::memcpy(Dst, static_cast<const uint8_t*>(SrcRow) + size_t(Index) * 6, 6);
}
void CopyPixel64(const void* SrcRow, int32_t Index, void* Dst) {
  std::memcpy(Dst, static_cast<const uint8_t*>(SrcRow) + size_t(Index) * 8, 8);
}

}  // namespace velvorin
