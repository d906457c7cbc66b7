#include "tessel/TileManager.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "platform/Format.h"
#include "tessel/Logger.h"
#include "tessel/LowLevel.h"
#include "tessel/MemoryAllocator.h"
#include "tessel/MemoryManager.h"
#include "tessel/TileCache.h"
#include "tessel/TileHelper.h"

namespace velvorin {

namespace {

// Owner changes hold the cache's global lock. A fill callback run from inside one
// (TesselTile_AddOwner) may ask for a tile's position, which reads the owner chain
// too; the flag lets that read go ahead on the thread that already holds the lock.
thread_local bool GHoldsGlobalLock = false;

class TGlobalHold {
 public:
  explicit TGlobalHold(TTesselTileCache& cache) : FLock(cache.GlobalLock()) {
    FOwned = !GHoldsGlobalLock;
    if (FOwned) {
      FLock.Enter();
      GHoldsGlobalLock = true;
    }
  }
  ~TGlobalHold() {
    if (FOwned) {
      GHoldsGlobalLock = false;
      FLock.Exit();
    }
  }
  TGlobalHold(const TGlobalHold&) = delete;
  TGlobalHold& operator=(const TGlobalHold&) = delete;

 private:
  TSpinLock& FLock;
  bool FOwned;
};

// Tiles needed to cover side pixels, in 64 bits so that sides near 2^31 do not wrap.
int32_t TileCount(int32_t side) { return int32_t((int64_t(side) + TesselTileSize - 1) / TesselTileSize); }

// Tile corners step to the next multiple of 64; coordinates here are never negative.
inline int32_t NextTileStart(int32_t c) { return c + (TesselTileSize - (c & (TesselTileSize - 1))); }

}  // namespace

TTesselTileManager::TTesselTileManager(int32_t width, int32_t height, TTesselColorFormat colorFormat)
    : FWidth(std::max(0, width)),
      FHeight(std::max(0, height)),
      FBpp(ColorFormatBpp(colorFormat)),
      FColorFormat(colorFormat),
      FNrTileRows(TileCount(FHeight)),
      FNrTileCols(TileCount(FWidth)) {
  if (FWidth == 0 || FHeight == 0) {
    FNrTileRows = 0;
    FNrTileCols = 0;
  }
  // The destructor does not run for a half-made manager: give back what was made.
  try {
    CreateTiles();
  } catch (...) {
    FreeTiles();
    throw;
  }
}

TTesselTileManager::~TTesselTileManager() {
  // Destruction runs from Unref, often during clean-up: report, never throw.
  try {
    FreeTiles();
  } catch (const std::exception& e) {
    TTesselLogger::Error(&e, "TTesselTileManager.Destroy");
  }
}

void TTesselTileManager::FreeTiles() {
  if (!FTiles.Initialized()) return;
  for (int32_t n = 0, count = NrTiles(); n < count; ++n) DetachTile(n);
  FTiles.ReleaseTiles();
}

void TTesselTileManager::CreateTiles() {
  const int32_t cols = FNrTileCols;
  const int32_t rows = FNrTileRows;
  if (cols == 0 || rows == 0) return;
  // Tiles are numbered in 32 bits.
  if (int64_t(cols) * rows > INT32_MAX)
    throw std::length_error(Format("%d x %d pixels need more tiles than can be numbered", FWidth, FHeight));
  TTesselTileCache& cache = TesselTileCache();
  FTiles.InitTiles(cols, rows);
  const int32_t lastWidth = FWidth - TesselTileSize * (cols - 1);
  const int32_t lastHeight = FHeight - TesselTileSize * (rows - 1);
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t h = row == rows - 1 ? lastHeight : TesselTileSize;
    for (int32_t col = 0; col < cols; ++col) {
      const int32_t w = col == cols - 1 ? lastWidth : TesselTileSize;
      AttachTile(cache.NewTile(w, h, FBpp), row * cols + col);
    }
  }
}

TTesselTileManager* TTesselTileManager::Ref(TTesselTileManager* manager) {
  if (manager) manager->FRefCount.fetch_add(1, std::memory_order_relaxed);
  return manager;
}

void TTesselTileManager::Unref(TTesselTileManager*& manager) {
  if (!manager) return;
  if (manager->FRefCount.fetch_sub(1, std::memory_order_acq_rel) <= 1) delete manager;
  manager = nullptr;
}

int32_t TTesselTileManager::GetTileNum(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return -1;
  return (y / TesselTileSize) * FNrTileCols + x / TesselTileSize;
}

TTesselTile* TTesselTileManager::GetTile(int32_t x, int32_t y, TTesselGetTileOptions options) {
  const int32_t n = GetTileNum(x, y);
  return n < 0 ? nullptr : GetTile(n, options);
}

TTesselTile* TTesselTileManager::GetTileAt(int32_t col, int32_t row, TTesselGetTileOptions options) {
  if (col < 0 || row < 0 || col >= FNrTileCols || row >= FNrTileRows) return nullptr;
  return GetTile(col + row * FNrTileCols, options);
}

TTesselTile* TTesselTileManager::GetTile(int32_t tileNum, TTesselGetTileOptions options) {
  if (tileNum < 0 || tileNum >= NrTiles()) return nullptr;
  std::lock_guard guard(FGetTileLock);
  TTesselTile* tile = FTiles.GetTile(tileNum);
  if (!tile || (options & TileOptionsReadWrite) == 0) return tile;
  TTesselTileCache& cache = TesselTileCache();
  if (options & TileOptionsWrite) {
    if (tile->ShareCount() > 1) ReplaceWithCopy(tileNum, tile);
    cache.LockTile(tile);
    tile->Include(TTesselTileFlag::Dirty);
  } else {
    cache.LockTile(tile);
  }
  return tile;
}

TTesselTile* TTesselTileManager::GetTileToOverwrite(int32_t tileNum) {
  if (tileNum < 0 || tileNum >= NrTiles()) return nullptr;
  std::lock_guard guard(FGetTileLock);
  TTesselTile* tile = FTiles.GetTile(tileNum);
  if (!tile) return nullptr;
  if (tile->ShareCount() > 1) ReplaceWithCopy(tileNum, tile);
  TesselTileCache().LockTile(tile, false);
  tile->Include(TTesselTileFlag::Dirty);
  return tile;
}

// Copy-on-write: this position gets its own copy; the other holders keep the tile.
void TTesselTileManager::ReplaceWithCopy(int32_t tileNum, TTesselTile*& tile) {
  TTesselTileCache& cache = TesselTileCache();
  TTesselCustomMemoryAllocator& allocator = TesselAllocator();
  // The source is locked for the copy, so it cannot be swapped out meanwhile.
  cache.LockTile(tile);
  TTesselTile* copy = nullptr;
  try {
    copy = cache.NewTile(tile->Width, tile->Height, tile->Bpp);
    // Holding the copy's lock keeps the room-making thread off the unfinished copy.
    std::lock_guard copyGuard(copy->Lock);
    allocator.Allocate(copy);
    if (tile->Has(TTesselTileFlag::Valid)) copy->Include(TTesselTileFlag::Valid);
    EngineMove(tile->Data, copy->Data, tile->Size);
    DetachAttachTile(tileNum, copy);
  } catch (...) {
    if (copy && copy->ShareCount() == 0) cache.ReleaseTile(copy);
    cache.UnLockTile(tile);
    throw;
  }
  cache.UnLockTile(tile);
  tile = copy;
}

void TTesselTileManager::ReleaseTile(int32_t tileNum) {
  if (tileNum < 0 || tileNum >= NrTiles()) return;
  TesselTileCache().UnLockTile(FTiles.GetTile(tileNum));
}

void TTesselTileManager::ReleaseTile(TTesselTile* tile) {
  if (tile) TesselTileCache().UnLockTile(tile);
}

void TTesselTileManager::AttachTile(TTesselTile* tile, int32_t tileNum) {
  if (!tile) return;
  TGlobalHold hold(TesselTileCache());
  TesselTile_AddOwner(tile, this, tileNum);
}

void TTesselTileManager::DetachTile(int32_t tileNum) {
  TGlobalHold hold(TesselTileCache());
  TesselTile_RemoveOwner(this, tileNum);
}

void TTesselTileManager::DetachAttachTile(int32_t tileNum, TTesselTile* newTile) {
  TGlobalHold hold(TesselTileCache());
  // Re-attaching the tile already there would free it between the two steps.
  if (newTile && FTiles.GetTile(tileNum) == newTile) return;
  TesselTile_RemoveOwner(this, tileNum);
  TesselTile_AddOwner(newTile, this, tileNum);
}

void TTesselTileManager::MapTile(int32_t x, int32_t y, TTesselTile* srcTile) {
  const int32_t n = GetTileNum(x, y);
  if (n >= 0) DetachAttachTile(n, srcTile);
}

void TTesselTileManager::MapTile(int32_t tileNum, TTesselTile* srcTile) {
  if (tileNum >= 0 && tileNum < NrTiles()) DetachAttachTile(tileNum, srcTile);
}

template <class TTileProc>
void TTesselTileManager::ForEachTileOf(TTesselTileManager* src, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       TTileProc proc) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min({x2, FWidth, src->Width()});
  y2 = std::min({y2, FHeight, src->Height()});
  for (int32_t y = y1; y < y2; y = NextTileStart(y))
    for (int32_t x = x1; x < x2; x = NextTileStart(x)) proc(x, y, src->GetTile(x, y, 0));
}

void TTesselTileManager::MapTiles(TTesselTileManager* src, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                  bool onlyValid) {
  if (!src) return;
  ForEachTileOf(src, x1, y1, x2, y2, [&](int32_t x, int32_t y, TTesselTile* peek) {
    if (!peek || (onlyValid && !peek->Has(TTesselTileFlag::Valid))) return;
    TTesselTile* tile = src->GetTile(x, y, TileOptionsRead);
    try {
      MapTile(x, y, tile);
    } catch (...) {
      src->ReleaseTile(tile);
      throw;
    }
    src->ReleaseTile(tile);
  });
}

void TTesselTileManager::RestoreTiles(TTesselTileManager* src, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!src) return;
  ForEachTileOf(src, x1, y1, x2, y2, [&](int32_t x, int32_t y, TTesselTile* peek) {
    if (peek && peek->Has(TTesselTileFlag::Valid))
      MapTiles(src, x, y, x + 1, y + 1, true);
    else
      InvalidatePixel(x, y);
  });
}

template <class TCopy>
void TTesselTileManager::TransferTileData(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int64_t stride,
                                          TTesselGetTileOptions options, TCopy copy) {
  // Only pixels inside the map are touched; the buffer keeps its origin at (x1, y1).
  const int32_t cx1 = std::max(x1, 0);
  const int32_t cy1 = std::max(y1, 0);
  const int32_t cx2 = std::min(x2, FWidth - 1);
  const int32_t cy2 = std::min(y2, FHeight - 1);
  for (int32_t y = cy1; y <= cy2; y = NextTileStart(y)) {
    const int32_t ty = y & (TesselTileSize - 1);
    for (int32_t x = cx1; x <= cx2; x = NextTileStart(x)) {
      const int32_t tx = x & (TesselTileSize - 1);
      TTesselTile* tile = GetTile(x, y, options);
      if (!tile) continue;
      const int32_t w = std::min(cx2 - x + 1, tile->Width - tx);
      const int32_t h = std::min(cy2 - y + 1, tile->Height - ty);
      const int64_t tileStride = static_cast<int64_t>(tile->Width) * tile->Bpp;
      auto* tileRow = static_cast<uint8_t*>(tile->Data) + (static_cast<int64_t>(ty) * tile->Width + tx) * tile->Bpp;
      const int64_t bufferOffset = stride * (y - y1) + static_cast<int64_t>(FBpp) * (x - x1);
      const size_t rowBytes = static_cast<size_t>(w) * tile->Bpp;
      for (int32_t r = 0; r < h; ++r) copy(tileRow + r * tileStride, bufferOffset + r * stride, rowBytes);
      ReleaseTile(tile);
    }
  }
}

void TTesselTileManager::ReadTileData(int32_t x1, int32_t y1, int32_t x2, int32_t y2, void* buffer,
                                      int64_t stride) {
  auto* out = static_cast<uint8_t*>(buffer);
  TransferTileData(x1, y1, x2, y2, stride, TileOptionsRead,
                   [out](uint8_t* tileRow, int64_t offset, size_t bytes) { EngineMove(tileRow, out + offset, static_cast<std::ptrdiff_t>(bytes)); });
}

void TTesselTileManager::WriteTileData(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const void* buffer,
                                       int64_t stride) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  TransferTileData(x1, y1, x2, y2, stride, TileOptionsWrite,
                   [in](uint8_t* tileRow, int64_t offset, size_t bytes) { EngineMove(in + offset, tileRow, static_cast<std::ptrdiff_t>(bytes)); });
}

void TTesselTileManager::InvalidatePixel(int32_t x, int32_t y) {
  const int32_t n = GetTileNum(x, y);
  if (n >= 0) InvalidateTile(n);
}

void TTesselTileManager::InvalidateTile(int32_t tileNum) {
  if (tileNum < 0 || tileNum >= NrTiles()) return;
  TTesselTileCache& cache = TesselTileCache();
  TTesselTile* tile = FTiles.GetTile(tileNum);
  if (!tile || !tile->Has(TTesselTileFlag::Valid)) return;
  if (tile->ShareCount() > 1) {
    TTesselTile* fresh = cache.NewTile(tile->Width, tile->Height, tile->Bpp);
    DetachAttachTile(tileNum, fresh);
    tile = fresh;
  }
  tile->Exclude(TTesselTileFlag::Valid);
  cache.InvalidateTile(tile);
}

void TTesselTileManager::Invalidate(int32_t x, int32_t y, int32_t w, int32_t h) {
  const int32_t x2 = std::min<int64_t>(static_cast<int64_t>(x) + w, FWidth);
  const int32_t y2 = std::min<int64_t>(static_cast<int64_t>(y) + h, FHeight);
  for (int32_t ty = std::max(y, 0); ty < y2; ty = NextTileStart(ty))
    for (int32_t tx = std::max(x, 0); tx < x2; tx = NextTileStart(tx)) InvalidatePixel(tx, ty);
}

bool TTesselTileManager::ValidatePixel(int32_t x, int32_t y) {
  TTesselTile* tile = GetTile(x, y, 0);
  if (!tile || tile->Has(TTesselTileFlag::Valid)) return false;
  tile = GetTile(x, y, TileOptionsRead);
  ReleaseTile(tile);
  return true;
}

void TTesselTileManager::ValidateTile(TTesselTile* tile) {
  tile->Include(TTesselTileFlag::Valid);
  if (!FOnValidateTile) return;
  tile->Include(TTesselTileFlag::Validating);
  try {
    FOnValidateTile(this, tile, FUserData);
  } catch (...) {
    // Not filled after all: the next lock asks again.
    tile->Exclude(TTesselTileFlag::Validating);
    tile->Exclude(TTesselTileFlag::Valid);
    throw;
  }
  tile->Exclude(TTesselTileFlag::Validating);
}

bool TTesselTileManager::Validate(int32_t x, int32_t y, int32_t w, int32_t h) {
  bool any = false;
  const int32_t x2 = std::min<int64_t>(static_cast<int64_t>(x) + w, FWidth);
  const int32_t y2 = std::min<int64_t>(static_cast<int64_t>(y) + h, FHeight);
  for (int32_t ty = std::max(y, 0); ty < y2; ty = NextTileStart(ty))
    for (int32_t tx = std::max(x, 0); tx < x2; tx = NextTileStart(tx)) any = ValidatePixel(tx, ty) || any;
  return any;
}

void TTesselTileManager::GetTileColRow(TTesselTile* tile, int32_t& col, int32_t& row) {
  int32_t n;
  {
    TGlobalHold hold(TesselTileCache());
    n = TesselTile_GetOwnerTileNum(tile, this);
  }
  col = FNrTileCols ? n % FNrTileCols : 0;
  row = FNrTileCols ? n / FNrTileCols : 0;
}

void TTesselTileManager::GetTileCoordinates(TTesselTile* tile, int32_t& x, int32_t& y) {
  int32_t col, row;
  GetTileColRow(tile, col, row);
  x = TesselTileSize * col;
  y = TesselTileSize * row;
}

}  // namespace velvorin
