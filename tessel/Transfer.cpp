#include "tessel/Transfer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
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
  TScratch(size_t Bytes, bool Zeroed) {
    TPool& pool = Pool();
    if (Bytes <= KeptBytes && pool.Depth < pool.Blocks.size()) {
      std::vector<uint8_t>& block = pool.Blocks[pool.Depth++];
      if (block.size() < Bytes) block.resize(Bytes);
      FData = block.data();
      FPooled = true;
    } else {
      FOwned.reset(new uint8_t[Bytes]);
      FData = FOwned.get();
    }
    if (Zeroed) std::memset(FData, 0, Bytes);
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

bool Inside(const TTesselCustomMap& Map, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  return X1 >= 0 && Y1 >= 0 && X2 < Map.Width() && Y2 < Map.Height();
}

// Sides in 64 bits: hostile rectangles must not overflow.
int64_t Width64(const TRect& R) { return int64_t(R.Right) - R.Left; }
int64_t Height64(const TRect& R) { return int64_t(R.Bottom) - R.Top; }

int32_t ClampToInt32(int64_t V) {
  return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

// Rows of destination rectangle D of a contiguous map, written in place.
template <class TRowsProc>
void WithDestinationRows(TTesselBuffer& Dst, const TRect& D, TRowsProc Proc) {
  const int64_t stride = int64_t(Dst.Width()) * Dst.Bpp();
  Proc(Dst.GetPixelPtr(D.Left, D.Top), stride);
}

// Rows of destination rectangle D of a tiled bitmap. Inside one tile they are
// combined in the tile itself; a larger D is read once into a temporary, combined
// there and written back once.
template <class TRowsProc>
void WithDestinationRows(TTesselBitmap& Dst, const TRect& D, TRowsProc Proc) {
  TTesselTileManager* tiles = Dst.TileManager();
  if (D.Left / TesselTileSize == (D.Right - 1) / TesselTileSize &&
      D.Top / TesselTileSize == (D.Bottom - 1) / TesselTileSize) {
    TTesselTile* tile = tiles->GetTile(D.Left, D.Top, TileOptionsReadWrite);
    if (!tile) return;
    const int64_t tileStride = int64_t(tile->Width) * tile->Bpp;
    const int32_t tx = D.Left & (TesselTileSize - 1), ty = D.Top & (TesselTileSize - 1);
    try {
      Proc(static_cast<uint8_t*>(tile->Data) + ty * tileStride + int64_t(tx) * tile->Bpp, tileStride);
    } catch (...) {
      tiles->ReleaseTile(tile);
      throw;
    }
    tiles->ReleaseTile(tile);
    return;
  }
  const int64_t stride = int64_t(D.Width()) * Dst.Bpp();
  TScratch rows(size_t(stride) * size_t(D.Height()), false);
  tiles->ReadTileData(D.Left, D.Top, D.Right - 1, D.Bottom - 1, rows.data(), stride);
  Proc(rows.data(), stride);
  tiles->WriteTileData(D.Left, D.Top, D.Right - 1, D.Bottom - 1, rows.data(), stride);
}

// A read lock on a source tile, given back when it goes.
class TTileReadLock {
 public:
  TTileReadLock(TTesselTileManager& Manager, TTesselTile* Tile) : FManager(Manager), FTile(Tile) {}
  TTileReadLock(TTileReadLock&& Other) noexcept : FManager(Other.FManager), FTile(Other.FTile) {
    Other.FTile = nullptr;
  }
  ~TTileReadLock() { Reset(nullptr); }
  TTileReadLock& operator=(TTileReadLock&&) = delete;
  void Reset(TTesselTile* Tile) {
    if (FTile) FManager.ReleaseTile(FTile);
    FTile = Tile;
  }
  const TTesselTile* Get() const { return FTile; }

 private:
  TTesselTileManager& FManager;
  TTesselTile* FTile;
};

// Rows of a source tile are asked for this many rows before they are combined: a tile's
// rows follow each other in its block, but the processor's own prefetch stops at every
// page the block spans and starts anew at every tile, so each layer's tile would wait
// for memory row after row.
constexpr int32_t PrefetchRows = 32;

void Prefetch(const uint8_t* Row, int64_t Bytes) {
  for (int64_t at = 0; at < Bytes; at += 64) __builtin_prefetch(Row + at);
}

// The unscaled row routine: source rectangle (X, Y) with D's size onto D. A source
// rectangle inside one tile (a tile of a layer drawn into a tile of the projection) is
// combined straight from the tile, held by a read lock; any other is read from the
// tiles once into a temporary first.
template <class TDst>
void CopyRows(TDst& Dst, const TRect& D, TTesselBitmap& Src, int32_t X, int32_t Y,
              TLineCombineEvent Combine) {
  const int32_t w = D.Width();
  const int32_t h = D.Height();
  if (w <= 0 || h <= 0 || !Combine) return;
  const uint16_t m = Src.RealAlpha();
  const bool inside = Inside(Src, X, Y, X + w - 1, Y + h - 1);
  if (inside && X / TesselTileSize == (X + w - 1) / TesselTileSize && Y / TesselTileSize == (Y + h - 1) / TesselTileSize) {
    TTesselTileManager& manager = *Src.TileManager();
    const TTileReadLock tile(manager, manager.GetTile(X, Y, TileOptionsReadPixels));
    if (const TTesselTile* t = tile.Get()) {
      const int64_t srcStride = int64_t(t->Width) * t->Bpp;
      const auto* first = static_cast<const uint8_t*>(t->Data) + int64_t(Y & (TesselTileSize - 1)) * srcStride +
                          int64_t(X & (TesselTileSize - 1)) * t->Bpp;
      const auto* tileEnd = static_cast<const uint8_t*>(t->Data) + t->Size;
      bool combined = false;
      WithDestinationRows(Dst, D, [&](uint8_t* First, int64_t DstStride) {
        // Rows that share memory with the source tile (a bitmap drawn onto itself) go
        // through the temporary below.
        const uint8_t* lastByte = First + (h - 1) * DstStride + int64_t(w) * Src.Bpp();
        if (First < tileEnd && lastByte > static_cast<const uint8_t*>(t->Data)) return;
        const int64_t rowBytes = int64_t(w) * Src.Bpp();
        for (int32_t r = 0; r < std::min(h, PrefetchRows); ++r) Prefetch(first + r * srcStride, rowBytes);
        for (int32_t r = 0; r < h; ++r) {
          if (r + PrefetchRows < h) Prefetch(first + (r + PrefetchRows) * srcStride, rowBytes);
          Combine(first + r * srcStride, First + r * DstStride, uint32_t(w), m, nullptr);
        }
        combined = true;
      });
      if (combined) return;
    }
  }
  const int64_t srcStride = int64_t(w) * Src.Bpp();
  // Outside the source, and where a sparse source holds no tile, it reads as transparent.
  TScratch source(size_t(srcStride) * size_t(h), !inside || Src.TileManager()->Sparse());
  Src.TileManager()->ReadTileData(X, Y, X + w - 1, Y + h - 1, source.data(), srcStride);
  WithDestinationRows(Dst, D, [&](uint8_t* First, int64_t DstStride) {
    for (int32_t r = 0; r < h; ++r)
      Combine(source.data() + r * srcStride, First + r * DstStride, uint32_t(w), m, nullptr);
  });
}

template <int TBpp>
void BuildRow(const uint8_t* WindowRow, const int32_t* Columns, int32_t Count, uint8_t* Row) {
  for (int32_t i = 0; i < Count; ++i) std::memcpy(Row + size_t(i) * TBpp, WindowRow + size_t(Columns[i]) * TBpp, TBpp);
}

using TBuildRowProc = void (*)(const uint8_t*, const int32_t*, int32_t, uint8_t*);

TBuildRowProc BuildRowProc(int Bpp) {
  switch (Bpp) {
    case 1: return &BuildRow<1>;
    case 2: return &BuildRow<2>;
    case 3: return &BuildRow<3>;
    case 4: return &BuildRow<4>;
    case 6: return &BuildRow<6>;
    case 8: return &BuildRow<8>;
    default: return nullptr;
  }
}

// One axis of a stretch: the source index that destination offset i (from the
// destination rectangle's edge) samples. Never decreasing in i.
class TAxisSampling {
 public:
  TAxisSampling(int32_t SrcStart, int32_t SrcEnd, int64_t DstSize, bool Magnification, bool SingleAtMiddle)
      : FStart(SrcStart), FEnd(SrcEnd), FTruncate(Magnification), FSingle(SingleAtMiddle) {
    const int64_t srcSize = int64_t(SrcEnd) - SrcStart;
    FMiddle = int32_t((int64_t(SrcStart) + SrcEnd - 1) / 2);
    if (Magnification)
      FRatio = float(double(srcSize) / double(DstSize));
    else
      FRatio = DstSize > 1 ? float(double(srcSize - 1) / double(DstSize - 1)) : float(double(srcSize) / double(DstSize));
  }
  int32_t operator()(int64_t Offset) const {
    if (FSingle) return FMiddle;
    const double v = double(FStart) + double(Offset) * double(FRatio);
    const int64_t s = FTruncate ? int64_t(std::trunc(v)) : RoundHalfEven(v);
    // The float ratio must never carry a sample past the source rectangle.
    return int32_t(std::clamp<int64_t>(s, FStart, int64_t(FEnd) - 1));
  }
  // The first offset of 0 .. Count whose sample is at least Source (Count: none).
  int64_t FirstAtLeast(int64_t Source, int64_t Count) const {
    int64_t lo = 0, hi = Count;
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if ((*this)(mid) >= Source) hi = mid; else lo = mid + 1;
    }
    return lo;
  }

 private:
  int32_t FStart, FEnd, FMiddle = 0;
  float FRatio = 1;
  bool FTruncate, FSingle;
};

// One axis of the stretch: the source index of each of the clipped destination's
// count pixels.
void BuildAxisTable(std::vector<int32_t>& Table, int32_t SrcStart, int32_t SrcEnd, int64_t DstSize,
                    int64_t ClipOffset, int32_t Count, bool Magnification, bool SingleAtMiddle) {
  Table.resize(size_t(Count));
  const TAxisSampling sample(SrcStart, SrcEnd, DstSize, Magnification, SingleAtMiddle);
  for (int32_t i = 0; i < Count; ++i) Table[size_t(i)] = sample(i + ClipOffset);
}

// Asks for the cache lines of Bytes bytes from Address on before they are read.
void Prefetch(const uint8_t* Address, size_t Bytes) {
  const uintptr_t end = reinterpret_cast<uintptr_t>(Address) + Bytes;
  for (uintptr_t line = reinterpret_cast<uintptr_t>(Address) & ~uintptr_t(63); line < end; line += 64)
    __builtin_prefetch(reinterpret_cast<const void*>(line));
}

// The bytes of a tile row that one column run samples: from the run's first sampled
// pixel to its last.
struct TRowSpan {
  size_t First = 0, Bytes = 0;
};

TRowSpan SampledSpan(const std::vector<int32_t>& InTile, int32_t C0, int32_t C1, int Bpp) {
  const size_t first = size_t(InTile[size_t(C0)]) * size_t(Bpp);
  return TRowSpan{first, size_t(InTile[size_t(C1) - 1] + 1) * size_t(Bpp) - first};
}

// The scaled row routine. Columns and rows come from tables (both never decrease).
// The destination rows whose samples share a tile row of the source are made
// together: each source tile of that tile row is locked once, and only the sampled
// pixels of each sampled source row are gathered from it, straight into one row per
// distinct source row, which are then combined. A tile's samples lie in short pieces
// of its rows that the processor does not foresee as it does a long scanline, so
// while one tile is gathered the sampled lines of the next are asked for.
template <class TDst>
void StretchRows(TDst& Dst, const TRect& Clip, TTesselBitmap& Src, const TTesselStretchTransferParams& P) {
  const TRect& s = P.SrcRect;
  const int64_t dw = Width64(P.DstRect);
  const int64_t dh = Height64(P.DstRect);
  const int32_t cw = Clip.Width();
  const int32_t ch = Clip.Height();
  if (dw <= 0 || dh <= 0 || cw <= 0 || ch <= 0) return;
  const int bpp = Src.Bpp();
  TBuildRowProc build = BuildRowProc(bpp);
  if (!build) return;
  std::vector<int32_t> columns;
  std::vector<int32_t> rows;
  BuildAxisTable(columns, s.Left, s.Right, dw, int64_t(Clip.Left) - P.DstRect.Left, cw, P.Magnification, dw <= 1);
  BuildAxisTable(rows, s.Top, s.Bottom, dh, int64_t(Clip.Top) - P.DstRect.Top, ch, P.Magnification, dh < 2);
  // Column runs of one source tile each, and each column's place inside its tile.
  std::vector<int32_t> runStarts;
  std::vector<int32_t> inTile(size_t(cw), 0);
  for (int32_t c = 0; c < cw; ++c) {
    if (c == 0 || columns[size_t(c)] / TesselTileSize != columns[size_t(c) - 1] / TesselTileSize) runStarts.push_back(c);
    inTile[size_t(c)] = columns[size_t(c)] & (TesselTileSize - 1);
  }
  runStarts.push_back(cw);
  const size_t runCount = runStarts.size() - 1;
  const size_t rowBytes = size_t(cw) * size_t(bpp);
  // Every byte of it is gathered before it is combined.
  TScratch gathered(rowBytes * std::min<size_t>(size_t(ch), TesselTileSize), false);
  const uint16_t m = Src.RealAlpha();
  TTesselTileManager& manager = *Src.TileManager();
  WithDestinationRows(Dst, Clip, [&](uint8_t* First, int64_t DstStride) {
    for (int32_t r0 = 0; r0 < ch;) {
      const int32_t tileRow = rows[size_t(r0)] / TesselTileSize;
      int32_t r1 = r0;
      while (r1 < ch && rows[size_t(r1)] / TesselTileSize == tileRow) ++r1;
      const int32_t top = tileRow * TesselTileSize;
      TTileReadLock next(manager, manager.GetTile(columns[0], top, TileOptionsReadPixels));
      for (size_t run = 0; run < runCount; ++run) {
        const int32_t c0 = runStarts[run], c1 = runStarts[run + 1];
        const TTileReadLock tile(std::move(next));
        if (run + 1 < runCount) next.Reset(manager.GetTile(columns[size_t(c1)], top, TileOptionsReadPixels));
        const uint8_t* ahead = nullptr;
        size_t aheadStride = 0;
        TRowSpan aheadSpan;
        if (next.Get()) {
          aheadSpan = SampledSpan(inTile, c1, runStarts[run + 2], bpp);
          ahead = static_cast<const uint8_t*>(next.Get()->Data) + aheadSpan.First;
          aheadStride = size_t(next.Get()->Width) * size_t(bpp);
        }
        const auto* data = tile.Get() ? static_cast<const uint8_t*>(tile.Get()->Data) : nullptr;
        const size_t tileStride = tile.Get() ? size_t(tile.Get()->Width) * size_t(bpp) : 0;
        uint8_t* row = gathered.data() + size_t(c0) * size_t(bpp);
        for (int32_t r = r0; r < r1; ++r) {
          const int32_t y = rows[size_t(r)] - top;
          if (r > r0 && rows[size_t(r)] == rows[size_t(r) - 1]) continue;
          if (ahead) Prefetch(ahead + size_t(y) * aheadStride, aheadSpan.Bytes);
          if (data)
            build(data + size_t(y) * tileStride, inTile.data() + c0, c1 - c0, row);
          else
            std::memset(row, 0, size_t(c1 - c0) * size_t(bpp));
          row += rowBytes;
        }
      }
      const uint8_t* row = gathered.data();
      for (int32_t r = r0; r < r1; ++r) {
        if (r > r0 && rows[size_t(r)] != rows[size_t(r) - 1]) row += rowBytes;
        P.CombineCallBack(row, First + r * DstStride, uint32_t(cw), m, nullptr);
      }
      r0 = r1;
    }
  });
}

// A contiguous destination is worked in one piece.
template <class TPieceProc>
void ForEachDestinationPiece(TTesselBuffer&, const TRect& Clip, TPieceProc Proc) {
  Proc(Clip);
}

// A tiled destination is worked one destination tile at a time, so that the
// temporaries stay the size of a tile whatever the size of the transfer (clip lies
// inside the bitmap).
template <class TPieceProc>
void ForEachDestinationPiece(TTesselBitmap&, const TRect& Clip, TPieceProc Proc) {
  for (int32_t y = Clip.Top; y < Clip.Bottom;) {
    const int32_t bottom = std::min(Clip.Bottom, (y | (TesselTileSize - 1)) + 1);
    for (int32_t x = Clip.Left; x < Clip.Right;) {
      const int32_t right = std::min(Clip.Right, (x | (TesselTileSize - 1)) + 1);
      Proc(TRect{x, y, right, bottom});
      x = right;
    }
    y = bottom;
  }
}

template <class TDst>
void StretchTransferTo(TDst& Dst, TTesselBitmap& Src, TTesselStretchTransferParams& P) {
  if (Src.Empty() || Dst.Empty() || !P.CombineCallBack) return;
  P.DstClip = IntersectRect(IntersectRect(P.DstClip, Dst.BoundsRect()), P.DstRect);
  if (P.DstClip.IsEmpty() || P.SrcRect.IsEmpty()) return;
  // Samples are taken anywhere in SrcRect, so it must lie inside the source.
  if (!Inside(Src, P.SrcRect.Left, P.SrcRect.Top, P.SrcRect.Right - 1, P.SrcRect.Bottom - 1)) {
    TTesselLogger::Warning("StretchTransfer: the source rectangle lies outside the source bitmap");
    return;
  }
  const bool unscaled = Width64(P.SrcRect) == Width64(P.DstRect) && Height64(P.SrcRect) == Height64(P.DstRect);
  ForEachDestinationPiece(Dst, P.DstClip, [&](const TRect& Piece) {
    if (unscaled)
      CopyRows(Dst, Piece, Src, ClampToInt32(int64_t(P.SrcRect.Left) + Piece.Left - P.DstRect.Left),
               ClampToInt32(int64_t(P.SrcRect.Top) + Piece.Top - P.DstRect.Top), P.CombineCallBack);
    else
      StretchRows(Dst, Piece, Src, P);
  });
}

template <class TDst>
void StretchTransferTiledTo(TDst& Dst, TTesselBitmap& Src, const TTesselStretchTransferParams& Params,
                            TTesselParallelMode Mode) {
  const TRect area = IntersectRect(IntersectRect(Params.DstClip, Dst.BoundsRect()), Params.DstRect);
  if (area.IsEmpty() || Src.Empty()) return;
  TTesselParallel::ForEachClip(area, GetParallelClipSize(Params.SrcRect, Params.DstRect), Mode,
                               [&](const TRect& Piece) {
                                 TTesselStretchTransferParams p = Params;
                                 p.DstClip = Piece;
                                 StretchTransferTo(Dst, Src, p);
                               });
}

}  // namespace

TRect IntersectRect(const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  if (r.IsEmpty()) return TRect{};
  return r;
}

TRect UnionRect(const TRect& A, const TRect& B) {
  if (A.IsEmpty()) return B.IsEmpty() ? TRect{} : B;
  if (B.IsEmpty()) return A;
  return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom)};
}

void ModifyRows(TTesselCustomMap& Dst, const TRect& D, const std::function<void(uint8_t*, int64_t)>& Proc) {
  if (D.IsEmpty()) return;
  if (auto* buffer = dynamic_cast<TTesselBuffer*>(&Dst)) {
    if (buffer->Bits()) WithDestinationRows(*buffer, D, Proc);
  } else if (auto* bitmap = dynamic_cast<TTesselBitmap*>(&Dst)) {
    if (bitmap->TileManager()) WithDestinationRows(*bitmap, D, Proc);
  }
}

TRect OffsetRect(const TRect& R, int32_t Dx, int32_t Dy) {
  return TRect{ClampToInt32(int64_t(R.Left) + Dx), ClampToInt32(int64_t(R.Top) + Dy),
               ClampToInt32(int64_t(R.Right) + Dx), ClampToInt32(int64_t(R.Bottom) + Dy)};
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

TRect StretchedArea(const TTesselStretchTransferParams& P, const TRect& SrcArea) {
  const int64_t dw = Width64(P.DstRect), dh = Height64(P.DstRect);
  if (dw <= 0 || dh <= 0 || P.SrcRect.IsEmpty()) return TRect{};
  const TRect area = IntersectRect(SrcArea, P.SrcRect);
  if (area.IsEmpty()) return TRect{};
  const TAxisSampling columns(P.SrcRect.Left, P.SrcRect.Right, dw, P.Magnification, dw <= 1);
  const TAxisSampling rows(P.SrcRect.Top, P.SrcRect.Bottom, dh, P.Magnification, dh < 2);
  const int64_t left = columns.FirstAtLeast(area.Left, dw), right = columns.FirstAtLeast(area.Right, dw);
  const int64_t top = rows.FirstAtLeast(area.Top, dh), bottom = rows.FirstAtLeast(area.Bottom, dh);
  if (left >= right || top >= bottom) return TRect{};
  return TRect{ClampToInt32(P.DstRect.Left + left), ClampToInt32(P.DstRect.Top + top), ClampToInt32(P.DstRect.Left + right),
               ClampToInt32(P.DstRect.Top + bottom)};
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
