/*
 * Builds a pyramid of ever smaller copies of one bitmap. Level 0 is the full-size manager. Each
 * deeper level is a manager whose fill callback reads four tiles of the level above, found through
 * its user data, and halves them into one tile. EnsureLevels makes levels on demand under the
 * pyramid's lock. Invalidate marks the matching rectangle on every level, and Validate fills
 * levels by validating one pixel per tile-sized piece. Rebuild renders a new level 0 into a copy
 * outside the lock, then swaps it in and repoints level 1 at it.
 */
#include "tessel/TilePyramid.h"

#include <algorithm>
#include <cstring>

#include "platform/Scope.h"
#include "tessel/Configuration.h"
#include "tessel/Parallel.h"

namespace velvorin {

namespace {

constexpr int32_t HalfTile = TesselTileSize / 2;

// Reduces every 2 x 2 block of one source tile into the quadrant (qx, qy) of the
// target tile with Pixel(p0, p1, p2, p3, out); a last odd column or row is dropped.
template <int Bpp, class TPixel>
void ReduceQuadrant(const TTesselTile& Src, TTesselTile& Dst, int32_t Qx, int32_t Qy, TPixel Pixel) {
  // The count is clipped both by half the source and by the room left in the target: a source 45
  // wide gives 22 columns, dropping its last column.
  const int32_t w = std::min<int32_t>(Src.Width / 2, Dst.Width - Qx);
  const int32_t h = std::min<int32_t>(Src.Height / 2, Dst.Height - Qy);
  const int64_t srcStride = int64_t(Src.Width) * Bpp;
  const int64_t dstStride = int64_t(Dst.Width) * Bpp;
  for (int32_t y = 0; y < h; ++y) {
    // Each output row consumes two source rows; srcStride is 64-bit, so the offset cannot overflow
    // int.
    const uint8_t* top = static_cast<const uint8_t*>(Src.Data) + 2 * y * srcStride;
    const uint8_t* bottom = top + srcStride;
    uint8_t* out = static_cast<uint8_t*>(Dst.Data) + (Qy + y) * dstStride + int64_t(Qx) * Bpp;
    for (int32_t x = 0; x < w; ++x, top += 2 * Bpp, bottom += 2 * Bpp, out += Bpp)
      Pixel(top, top + Bpp, bottom, bottom + Bpp, out);
  }
}

template <int Channels>
inline void AverageChannels(const uint8_t* P0, const uint8_t* P1, const uint8_t* P2, const uint8_t* P3,
                            uint8_t* Out) {
  // Adding 2 before the shift rounds to the nearest value: 10, 11, 11, 11 gives (43 + 2) >> 2 =
  // 11.
  for (int c = 0; c < Channels; ++c) Out[c] = static_cast<uint8_t>((P0[c] + P1[c] + P2[c] + P3[c] + 2) >> 2);
}

inline void CopyFirst(const uint8_t* P0, const uint8_t*, const uint8_t*, const uint8_t*, uint8_t* Out) {
  // Point sampling: the top-left pixel of the block is kept whole, all 4 bytes of it.
  std::memcpy(Out, P0, 4);
}

// Alpha-weighted average that leaves the colour premultiplied.
inline void PremultiplyRGBA(const uint8_t* P0, const uint8_t* P1, const uint8_t* P2, const uint8_t* P3,
                            uint8_t* Out) {
  const uint32_t a0 = P0[3], a1 = P1[3], a2 = P2[3], a3 = P3[3];
  const uint32_t sum = a0 + a1 + a2 + a3;
  // Four fully transparent pixels give an all-zero pixel.
  if (sum == 0) {
    std::memset(Out, 0, 4);
    return;
  }
  // 1020 means all four are opaque (4 x 255), so a plain average is used.
  if (sum == 1020) {
    AverageChannels<3>(P0, P1, P2, P3, Out);
    Out[3] = 255;
    return;
  }
  for (int c = 0; c < 3; ++c)
    Out[c] = static_cast<uint8_t>(((a0 + 1) * P0[c] + (a1 + 1) * P1[c] + (a2 + 1) * P2[c] + (a3 + 1) * P3[c]) >> 10);
  // Alpha gets the rounded average: 255 + 255 + 0 + 0 gives 128.
  Out[3] = static_cast<uint8_t>((sum + 2) >> 2);
}

enum class TReduction { Linear, Premultiply, Average };

template <TReduction Kind>
void ReduceQuadrantByFormat(const TTesselTile& Src, TTesselTile& Dst, int32_t Qx, int32_t Qy) {
  // The target's depth picks the pixel routine, and the source is read at that same depth. Only
  // 4-byte pixels depend on the reduction kind; 1- and 3-byte pixels are always averaged.
  switch (Dst.Bpp) {
    case 1:
      ReduceQuadrant<1>(Src, Dst, Qx, Qy, AverageChannels<1>);
      break;
    case 3:
      ReduceQuadrant<3>(Src, Dst, Qx, Qy, AverageChannels<3>);
      break;
    case 4:
      if constexpr (Kind == TReduction::Linear)
        ReduceQuadrant<4>(Src, Dst, Qx, Qy, CopyFirst);
      else if constexpr (Kind == TReduction::Premultiply)
        ReduceQuadrant<4>(Src, Dst, Qx, Qy, PremultiplyRGBA);
      else
        ReduceQuadrant<4>(Src, Dst, Qx, Qy, AverageChannels<4>);
      break;
    default:
      break;  // other depths are never reduced
  }
}

void ClearQuadrant(TTesselTile& Dst, int32_t Qx, int32_t Qy) {
  const int32_t w = std::min<int32_t>(HalfTile, Dst.Width - Qx);
  const int32_t h = std::min<int32_t>(HalfTile, Dst.Height - Qy);
  // A quadrant that starts at or beyond the tile's right or bottom edge is skipped.
  if (w <= 0 || h <= 0) return;
  const int64_t stride = int64_t(Dst.Width) * Dst.Bpp;
  for (int32_t y = 0; y < h; ++y)
    std::memset(static_cast<uint8_t*>(Dst.Data) + (Qy + y) * stride + int64_t(Qx) * Dst.Bpp, 0,
                size_t(w) * Dst.Bpp);
}

// PassThrough: an upper tile rendered only for this reduction is given up again once
// reduced, so a deep level of a large pyramid never holds the full-size levels.
template <TReduction Kind, bool PassThrough>
void ReduceTile(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData) {
  // UserData is the level above; EnsureLevels and Rebuild set it.
  auto* upper = static_cast<TTesselTileManager*>(UserData);
  int32_t col = 0, row = 0;
  // Target tile (col, row) covers upper tiles 2 col + a and 2 row + b.
  Manager->GetTileColRow(Tile, col, row);
  for (int32_t b = 0; b < 2; ++b) {
    for (int32_t a = 0; a < 2; ++a) {
      const int32_t qx = a * HalfTile, qy = b * HalfTile;
      bool wasRendered = true;
      if constexpr (PassThrough) {
        // Options 0 returns the tile without locking or filling it, so this shows whether it was
        // valid before the read below.
        const TTesselTile* peek = upper ? upper->GetTileAt(2 * col + a, 2 * row + b, 0) : nullptr;
        wasRendered = peek && peek->Has(TTesselTileFlag::Valid);
      }
      TTesselTile* src = upper ? upper->GetTileAt(2 * col + a, 2 * row + b, TileOptionsRead) : nullptr;
      // No upper tile there, for example past the edge of an odd tile count, so that quadrant is
      // zeroed.
      if (!src) {
        ClearQuadrant(*Tile, qx, qy);
        continue;
      }
      // The read lock is released before the exception goes on, so a failed reduction leaves no
      // upper tile locked.
      try {
        ReduceQuadrantByFormat<Kind>(*src, *Tile, qx, qy);
      } catch (...) {
        upper->ReleaseTile(src);
        throw;
      }
      upper->ReleaseTile(src);
      // An upper tile that was valid only because this read filled it is invalidated again; its
      // number is row-major in the upper grid.
      if (!wasRendered) upper->InvalidateTile((2 * row + b) * upper->NrTileCols() + 2 * col + a);
    }
  }
}

}  // namespace

// Plain functions matching TTesselTileManagerOnValidateTile, one for each reduction kind with and
// without pass-through.
void ReduceTileLinear(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData) {
  ReduceTile<TReduction::Linear, false>(Manager, Tile, UserData);
}
void ReduceTilePremultiply(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData) {
  ReduceTile<TReduction::Premultiply, false>(Manager, Tile, UserData);
}
void ReduceTileAverage(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData) {
  ReduceTile<TReduction::Average, false>(Manager, Tile, UserData);
}
void ReduceTileLinearPassThrough(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData) {
  ReduceTile<TReduction::Linear, true>(Manager, Tile, UserData);
}
void ReduceTilePremultiplyPassThrough(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData) {
  ReduceTile<TReduction::Premultiply, true>(Manager, Tile, UserData);
}
void ReduceTileAveragePassThrough(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData) {
  ReduceTile<TReduction::Average, true>(Manager, Tile, UserData);
}

// Rounds outward to the level's grid: left and top by floor, right and bottom by ceiling, with a
// width or height of 0 treated as 1. X = -3, W = 5 at level 1 gives left -2 and right 1.
TRect PyramidLevelRect(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t Level) {
  const int64_t step = int64_t(1) << Level;
  auto floorDiv = [step](int64_t V) { return V >= 0 ? V / step : -((-V + step - 1) / step); };
  auto ceilDiv = [step](int64_t V) { return V >= 0 ? (V + step - 1) / step : -((-V) / step); };
  const int64_t left = floorDiv(X), top = floorDiv(Y);
  const int64_t right = ceilDiv(int64_t(X) + std::max(W, 1));
  const int64_t bottom = ceilDiv(int64_t(Y) + std::max(H, 1));
  return TRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
               static_cast<int32_t>(bottom)};
}

TTesselTilePyramid::TTesselTilePyramid(TTesselColorFormat ColorFormat, int32_t Width, int32_t Height,
                                       TTesselTilePyramidQuality Quality)
    : FColorFormat(ColorFormat),
      FWidth(std::max(Width, 0)),
      FHeight(std::max(Height, 0)),
      FBpp(ColorFormatBpp(ColorFormat)),
      FQuality(Quality) {
  // Only level 0 is made here; deeper levels come from EnsureLevels.
  FTileManagers[0] = new TTesselTileManager(FWidth, FHeight, ColorFormat);
}

TTesselTilePyramid::~TTesselTilePyramid() {
  TLockScope lock(*this);
  for (TTesselTileManager*& manager : FTileManagers) TTesselTileManager::Unref(manager);
}

TTesselTileManager* TTesselTilePyramid::Level(int32_t Index) const {
  // Indexes past the deepest level made so far give nullptr.
  if (Index < 0 || Index > FLevels) return nullptr;
  return FTileManagers[Index];
}

bool TTesselTilePyramid::IsReducible(TTesselColorFormat Format) {
  const int bpp = ColorFormatBpp(Format);
  // The same depths that ReduceQuadrantByFormat handles.
  return bpp == 1 || bpp == 3 || bpp == 4;
}

// Halves the size at each step and stops when a side reaches 0, both sides fit in 64, or Scale
// exceeds the next level's factor. 1000 x 800 at scale 0.3 gives level 1, because 0.3 > 0.25 stops
// the second step.
int32_t TTesselTilePyramid::OptimalLevel(int32_t Width, int32_t Height, float Scale) {
  uint32_t w = static_cast<uint32_t>(Width), h = static_cast<uint32_t>(Height);
  double factor = 1.0;
  int32_t level = 0;
  while (level < TesselPyramidLevelCount) {
    w >>= 1;
    h >>= 1;
    if (w == 0 || h == 0 || (w <= 64 && h <= 64)) break;
    factor /= 2;
    if (Scale > factor) break;
    ++level;
  }
  return level;
}

// A pixel-count threshold, with the product taken in 64 bits.
bool TTesselTilePyramid::PassesThrough() const { return int64_t(FWidth) * FHeight >= PassThroughPixels; }

// Linear quality samples points at every level. Any other quality premultiplies at level 1 and
// averages the already premultiplied pixels deeper down.
TTesselTileManagerOnValidateTile TTesselTilePyramid::ReductionFor(int32_t Level) const {
  const bool through = PassesThrough();
  if (FQuality == TTesselTilePyramidQuality::Linear) return through ? ReduceTileLinearPassThrough : ReduceTileLinear;
  if (Level == 1) return through ? ReduceTilePremultiplyPassThrough : ReduceTilePremultiply;
  return through ? ReduceTileAveragePassThrough : ReduceTileAverage;
}

int32_t TTesselTilePyramid::EnsureLevels(int32_t Level) {
  // Asks beyond the array are clamped, and a negative level already present gives 0.
  const int32_t wanted = std::min(Level, TesselPyramidLevelCount - 1);
  if (wanted <= FLevels) return std::max(wanted, 0);
  // Deeper levels of formats that are not reduced would never be filled.
  if (!IsReducible(FColorFormat)) return static_cast<int32_t>(FLevels);
  // Sizes come from level 0 shifted by i: 1000 wide gives 500, 250 and so on. The loop stops at a
  // side of 0 or when both sides are 32 or less, so the level returned may be shallower than the
  // one asked for.
  for (int32_t i = static_cast<int32_t>(FLevels) + 1; i <= wanted; ++i) {
    const int32_t w = FWidth >> i, h = FHeight >> i;
    if (w == 0 || h == 0 || (w <= 32 && h <= 32)) break;
    auto* manager = new TTesselTileManager(w, h, FColorFormat);
    manager->SetUserData(FTileManagers[i - 1]);
    manager->SetOnValidateTile(ReductionFor(i));
    FTileManagers[i] = manager;
    FLevels = i;
  }
  return static_cast<int32_t>(FLevels);
}

TTesselTileManager* TTesselTilePyramid::TileManager(int32_t Level, TTesselTilePyramidOptions Options,
                                                    bool& IsPremult) {
  TLockScope lock(*this);
  TTesselTileManager* result = nullptr;
  const int32_t level = EnsureLevels(Level);
  // Tells the caller that Average levels below 0 hold premultiplied pixels.
  IsPremult = level > 0 && FQuality == TTesselTilePyramidQuality::Average;
  TTesselTileManager* manager = FTileManagers[level];
  // The copy shares the valid tiles and keeps the same callback and upper level, so its invalid
  // tiles fill the same way. The caller holds its only reference; without the option the live
  // manager comes back with no reference added.
  if (Options & PyramidAsCopy) {
    result = new TTesselTileManager(manager->Width(), manager->Height(), manager->ColorFormat());
    result->MapTiles(manager, 0, 0, manager->Width(), manager->Height(), true);
    result->SetUserData(manager->UserData());
    result->SetOnValidateTile(manager->OnValidateTile());
  } else {
    result = manager;
  }
  // Leaves the pyramid's lock held after return.
  if (Options & PyramidKeepLocked) lock.KeepLocked();
  return result;
}

int64_t TTesselTilePyramid::WaitingTiles(int32_t Level, const TRect& LevelRect) const {
  if (Level < 0 || Level > FLevels) return 0;
  TTesselTileManager* manager = FTileManagers[Level];
  // Clipped to the level's bounds; rows and columns then cover the half-open range.
  const TRect r{std::max(LevelRect.Left, 0), std::max(LevelRect.Top, 0), std::min(LevelRect.Right, manager->Width()),
                std::min(LevelRect.Bottom, manager->Height())};
  if (r.Right <= r.Left || r.Bottom <= r.Top) return 0;
  int64_t waiting = 0;
  for (int32_t row = r.Top / TesselTileSize; row <= (r.Bottom - 1) / TesselTileSize; ++row)
    for (int32_t col = r.Left / TesselTileSize; col <= (r.Right - 1) / TesselTileSize; ++col) {
      const TTesselTile* tile = manager->GetTileAt(col, row, 0);
      // A position with no tile counts as waiting too.
      waiting += !tile || !tile->Has(TTesselTileFlag::Valid);
    }
  return waiting;
}

int64_t TTesselTilePyramid::RenderCost(int32_t Level, const TRect& DocumentRect, int64_t TopLevelWeight) {
  if (DocumentRect.IsEmpty()) return 0;
  TLockScope lock(*this);
  // A negative Level makes deepest -1, which WaitingTiles answers with 0, so the cost is 0.
  const int32_t deepest = std::min(EnsureLevels(Level), Level);
  auto levelRect = [&](int32_t L) {
    return PyramidLevelRect(DocumentRect.Left, DocumentRect.Top, DocumentRect.Width(), DocumentRect.Height(), L);
  };
  if (WaitingTiles(deepest, levelRect(deepest)) == 0) return 0;
  // Level-0 tiles are weighted by at least 1: 3 waiting top tiles at weight 4 plus 2 at level 1
  // cost 14.
  int64_t cost = WaitingTiles(0, levelRect(0)) * std::max<int64_t>(TopLevelWeight, 1);
  for (int32_t level = 1; level <= deepest; ++level) cost += WaitingTiles(level, levelRect(level));
  return cost;
}

int32_t TTesselTilePyramid::RenderedLevelNear(int32_t Level, const TRect& DocumentRect) {
  if (DocumentRect.IsEmpty()) return -1;
  TLockScope lock(*this);
  const int32_t served = EnsureLevels(Level);
  auto rendered = [&](int32_t L) {
    if (L < 0 || L > FLevels || L == served) return false;
    const TRect r =
        PyramidLevelRect(DocumentRect.Left, DocumentRect.Top, DocumentRect.Width(), DocumentRect.Height(), L);
    return WaitingTiles(L, r) == 0;
  };
  // Searches outward from the served level, checking above before below at each distance. The
  // served level itself never counts, and -1 means no level has every tile of the rectangle valid.
  for (int32_t step = 1; step < TesselPyramidLevelCount; ++step) {
    if (rendered(served - step)) return served - step;
    if (rendered(served + step)) return served + step;
  }
  return -1;
}

TTesselTileManager* TTesselTilePyramid::RenderedTiles(int32_t Level, const TRect& DocumentRect, bool& IsPremult) {
  TLockScope lock(*this);
  const int32_t level = EnsureLevels(Level);
  IsPremult = level > 0 && FQuality == TTesselTilePyramidQuality::Average;
  TTesselTileManager* manager = FTileManagers[level];
  // Made without tiles, so only the valid tiles mapped below take memory; no callback or user data
  // is set on it.
  auto* result = new TTesselTileManager(manager->Width(), manager->Height(), manager->ColorFormat(), TTesselNoTiles{});
  const TRect r =
      PyramidLevelRect(DocumentRect.Left, DocumentRect.Top, DocumentRect.Width(), DocumentRect.Height(), level);
  try {
    // An empty rectangle gives an empty manager; on failure the reference is dropped before
    // rethrowing.
    if (!DocumentRect.IsEmpty()) result->MapTiles(manager, r.Left, r.Top, r.Right, r.Bottom, true);
  } catch (...) {
    TTesselTileManager::Unref(result);
    throw;
  }
  return result;
}

void TTesselTilePyramid::InvalidateLevels(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t FirstLevel) {
  for (int32_t level = FirstLevel; level <= FLevels; ++level) {
    const TRect r = PyramidLevelRect(X, Y, W, H, level);
    FTileManagers[level]->Invalidate(r.Left, r.Top, r.Width(), r.Height());
  }
}

void TTesselTilePyramid::Invalidate(void* /*UserData*/, int32_t X, int32_t Y, int32_t W, int32_t H) {
  if (W <= 0 || H <= 0) return;
  TLockScope lock(*this);
  InvalidateLevels(X, Y, W, H, 0);
}

bool TTesselTilePyramid::ValidateRect(TTesselTileManager* Manager, int32_t X, int32_t Y, int32_t W, int32_t H) {
  if (!Manager || W <= 0 || H <= 0) return false;
  // Right and bottom are clamped to INT32_MAX so that X + W cannot overflow.
  const TRect area{X, Y, static_cast<int32_t>(std::min<int64_t>(int64_t(X) + W, INT32_MAX)),
                   static_cast<int32_t>(std::min<int64_t>(int64_t(Y) + H, INT32_MAX))};
  std::atomic<bool> any{false};
  // Validating the top-left pixel of each tile-sized piece fills the tile holding that pixel; the
  // pieces may run in parallel.
  TTesselParallel::ForEachClip(area, TSize{TesselTileSize, TesselTileSize}, ParallelModePyramid,
                               [&](const TRect& Piece) {
                                 if (Manager->ValidatePixel(Piece.Left, Piece.Top))
                                   any.store(true, std::memory_order_relaxed);
                               });
  return any.load();
}

bool TTesselTilePyramid::Validate(int32_t Level, void* /*UserData*/, int32_t X, int32_t Y, int32_t W, int32_t H) {
  if (W <= 0 || H <= 0) return false;
  TLockScope lock(*this);
  bool any = false;
  const int32_t deepest = std::min(EnsureLevels(Level), Level);
  // A large pyramid renders the level asked for straight away: its reductions render
  // what they need of the levels above and give it up again.
  const int32_t first = PassesThrough() ? deepest : 0;
  // Otherwise levels run from 0 down, so each reduction finds the level above already filled.
  for (int32_t level = first; level <= deepest; ++level) {
    const TRect r = PyramidLevelRect(X, Y, W, H, level);
    // ValidateRect comes first so it runs even when any is already true.
    any = ValidateRect(FTileManagers[level], r.Left, r.Top, r.Width(), r.Height()) || any;
  }
  return any;
}

bool TTesselTilePyramid::Rebuild(void* UserData, int32_t X1, int32_t Y1, int32_t W1, int32_t H1, int32_t X2,
                                 int32_t Y2, int32_t W2, int32_t H2) {
  if (W1 <= 0 || H1 <= 0) return false;
  // The copy shares level 0's valid tiles and its callback but takes the caller's UserData for
  // rendering.
  TTesselTileManager* copy = nullptr;
  try {
    TLockScope lock(*this);
    EnsureLevels(0);
    TTesselTileManager* top = FTileManagers[0];
    copy = new TTesselTileManager(top->Width(), top->Height(), top->ColorFormat());
    copy->MapTiles(top, 0, 0, top->Width(), top->Height(), true);
    copy->SetUserData(UserData);
    copy->SetOnValidateTile(top->OnValidateTile());
  } catch (...) {
    TTesselTileManager::Unref(copy);
    throw;
  }

  bool rendered = false;
  try {
    // Invalidating and rendering happen without the pyramid's lock, while readers keep using the
    // old level 0.
    copy->Invalidate(X1, Y1, W1, H1);
    rendered = ValidateRect(copy, X2, Y2, W2, H2);
  } catch (...) {
    TTesselTileManager::Unref(copy);
    throw;
  }

  // Deeper levels are invalidated over the changed area, and the copy takes level 0's user data so
  // later fills behave as before. Level 1 then reduces from the copy.
  TLockScope lock(*this);
  // The old level 0 is left as it is: whoever still reads it sees a whole image.
  InvalidateLevels(X1, Y1, W1, H1, 1);
  void* ownUserData = FTileManagers[0]->UserData();
  TTesselTileManager::Unref(FTileManagers[0]);
  copy->SetUserData(ownUserData);
  FTileManagers[0] = copy;
  if (FLevels >= 1) FTileManagers[1]->SetUserData(copy);
  return rendered;
}

// Changes only level 0, without taking the pyramid's lock.
void TTesselTilePyramid::UpdateTopLevelValidation(TTesselTileManagerOnValidateTile Proc, void* UserData) {
  FTileManagers[0]->SetOnValidateTile(Proc);
  FTileManagers[0]->SetUserData(UserData);
}

}  // namespace velvorin
