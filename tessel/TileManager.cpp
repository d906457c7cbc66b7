#include "tessel/TileManager.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <mutex>
#include <new>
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

// The tile whose fill callback runs on this thread, with its position: the callback
// asks for its tile's position, which then needs no walk of the owner chain under
// the global lock (many threads fill tiles at once).
struct TValidating {
  TTesselTileManager* Manager = nullptr;
  TTesselTile* Tile = nullptr;
  int32_t TileNum = 0;
};
thread_local TValidating GValidating;

class TGlobalHold {
 public:
  explicit TGlobalHold(TTesselTileCache& Cache) : FLock(Cache.GlobalLock()) {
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
int32_t TileCount(int32_t Side) { return int32_t((int64_t(Side) + TesselTileSize - 1) / TesselTileSize); }

// Tile corners step to the next multiple of 64; coordinates here are never negative.
inline int32_t NextTileStart(int32_t C) { return C + (TesselTileSize - (C & (TesselTileSize - 1))); }

// True when the inclusive rectangle from (X, Y) to (X2, Y2) holds the whole tile whose
// top-left pixel (X, Y) is, in a map of Width x Height: a write there replaces every
// pixel, so the tile is not filled first.
bool CoversTile(int32_t X, int32_t Y, int32_t X2, int32_t Y2, int32_t Width, int32_t Height) {
  if ((X & (TesselTileSize - 1)) != 0 || (Y & (TesselTileSize - 1)) != 0) return false;
  return X2 >= std::min(X + TesselTileSize, Width) - 1 && Y2 >= std::min(Y + TesselTileSize, Height) - 1;
}

}  // namespace

TTesselTileManager::TTesselTileManager(int32_t Width, int32_t Height, TTesselColorFormat ColorFormat)
    : FWidth(std::max(0, Width)),
      FHeight(std::max(0, Height)),
      FBpp(ColorFormatBpp(ColorFormat)),
      FColorFormat(ColorFormat),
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

TTesselTileManager::TTesselTileManager(int32_t Width, int32_t Height, TTesselColorFormat ColorFormat, TTesselNoTiles)
    : FWidth(std::max(0, Width)),
      FHeight(std::max(0, Height)),
      FBpp(ColorFormatBpp(ColorFormat)),
      FColorFormat(ColorFormat),
      FNrTileRows(FWidth == 0 || FHeight == 0 ? 0 : TileCount(FHeight)),
      FNrTileCols(FWidth == 0 || FHeight == 0 ? 0 : TileCount(FWidth)),
      FSparse(true) {
  if (int64_t(FNrTileCols) * FNrTileRows > INT32_MAX)
    throw std::length_error(Format("%d x %d pixels need more tiles than can be numbered", FWidth, FHeight));
  if (NrTiles() > 0) FTiles.InitTiles(FNrTileCols, FNrTileRows);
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
  DropBlankTiles();
  if (!FTiles.Initialized()) return;
  // Empty positions need no owner change (nor the cache's global lock).
  for (const int32_t n : FTiles.UsedTileNumbers()) DetachTile(n);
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

TTesselTileManager* TTesselTileManager::Ref(TTesselTileManager* Manager) {
  if (Manager) Manager->FRefCount.fetch_add(1, std::memory_order_relaxed);
  return Manager;
}

void TTesselTileManager::Unref(TTesselTileManager*& Manager) {
  if (!Manager) return;
  if (Manager->FRefCount.fetch_sub(1, std::memory_order_acq_rel) <= 1) delete Manager;
  Manager = nullptr;
}

int32_t TTesselTileManager::GetTileNum(int32_t X, int32_t Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return -1;
  return (Y / TesselTileSize) * FNrTileCols + X / TesselTileSize;
}

TTesselTile* TTesselTileManager::GetTile(int32_t X, int32_t Y, TTesselGetTileOptions Options) {
  const int32_t n = GetTileNum(X, Y);
  return n < 0 ? nullptr : GetTile(n, Options);
}

TTesselTile* TTesselTileManager::GetTileAt(int32_t Col, int32_t Row, TTesselGetTileOptions Options) {
  if (Col < 0 || Row < 0 || Col >= FNrTileCols || Row >= FNrTileRows) return nullptr;
  return GetTile(Col + Row * FNrTileCols, Options);
}

TTesselTile* TTesselTileManager::GetTile(int32_t TileNum, TTesselGetTileOptions Options) {
  if (TileNum < 0 || TileNum >= NrTiles()) return nullptr;
  TTesselTileCache& cache = TesselTileCache();
  TTesselTile* tile;
  if (!(Options & TileOptionsWrite)) {
    // Readers share the slots without the manager's lock: every thread drawing from a
    // bitmap reads them. A slot whose tile a writer replaces meanwhile keeps the old
    // tile alive for its other holders, so the reader gets the old pixels or the new.
    tile = FTiles.GetTile(TileNum);
    if (!tile || (Options & TileOptionsRead) == 0) return tile;
    // Never written (or put back to unwritten): it reads as the start value.
    if ((Options & GetTileOptionBit(TTesselGetTileOption::SharedBlank)) && FSharesBlankTiles &&
        !tile->Has(TTesselTileFlag::Valid))
      if (TTesselTile* blank = BlankTileLike(tile)) return blank;
    cache.LockTile(tile);
    return tile;
  }
  {
    // The slot lock covers finding the tile, copying it when shared and counting the
    // lock; bringing it into memory and filling it run after it, under the tile's own
    // lock, so threads fill different tiles of one bitmap at the same time.
    std::lock_guard guard(FGetTileLock);
    tile = FTiles.GetTile(TileNum);
    if (!tile) return nullptr;
    if (tile->ShareCount() > 1) ReplaceWithCopy(TileNum, tile);
    cache.PinTile(tile);
  }
  cache.LockPinnedTile(tile);
  tile->Include(TTesselTileFlag::Dirty);
  return tile;
}

TTesselTile* TTesselTileManager::GetTileToOverwrite(int32_t TileNum) {
  if (TileNum < 0 || TileNum >= NrTiles()) return nullptr;
  TTesselTileCache& cache = TesselTileCache();
  TTesselTile* tile;
  {
    std::lock_guard guard(FGetTileLock);
    tile = FTiles.GetTile(TileNum);
    if (!tile) return nullptr;
    // Every pixel is written: the shared pixels need not be read, let alone copied.
    if (tile->ShareCount() > 1) ReplaceWithNew(TileNum, tile);
    cache.PinTile(tile);
  }
  cache.LockPinnedTile(tile, false);
  tile->Include(TTesselTileFlag::Dirty);
  return tile;
}

// Copy-on-write: this position gets its own copy; the other holders keep the tile.
void TTesselTileManager::ReplaceWithCopy(int32_t TileNum, TTesselTile*& Tile) {
  TTesselTileCache& cache = TesselTileCache();
  TTesselCustomMemoryAllocator& allocator = TesselAllocator();
  // The source is locked for the copy, so it cannot be swapped out meanwhile.
  cache.LockTile(Tile);
  TTesselTile* copy = nullptr;
  try {
    copy = cache.NewTile(Tile->Width, Tile->Height, Tile->Bpp);
    // Holding the copy's lock keeps the room-making thread off the unfinished copy.
    std::lock_guard copyGuard(copy->Lock);
    allocator.Allocate(copy);
    if (Tile->Has(TTesselTileFlag::Valid)) copy->Include(TTesselTileFlag::Valid);
    EngineMove(Tile->Data, copy->Data, Tile->Size);
    DetachAttachTile(TileNum, copy);
  } catch (...) {
    if (copy && copy->ShareCount() == 0) cache.ReleaseTile(copy);
    cache.UnLockTile(Tile);
    throw;
  }
  cache.UnLockTile(Tile);
  Tile = copy;
}

void TTesselTileManager::ReplaceWithNew(int32_t TileNum, TTesselTile*& Tile) {
  TTesselTile* fresh = TesselTileCache().NewTile(Tile->Width, Tile->Height, Tile->Bpp);
  if (!fresh) throw std::bad_alloc();
  DetachAttachTile(TileNum, fresh);
  Tile = fresh;
}

void TTesselTileManager::ReleaseTile(int32_t TileNum) {
  if (TileNum < 0 || TileNum >= NrTiles()) return;
  TesselTileCache().UnLockTile(FTiles.GetTile(TileNum));
}

void TTesselTileManager::ReleaseTile(TTesselTile* Tile) {
  if (Tile) TesselTileCache().UnLockTile(Tile);
}

void TTesselTileManager::AttachTile(TTesselTile* Tile, int32_t TileNum) {
  if (!Tile) return;
  TGlobalHold hold(TesselTileCache());
  TesselTile_AddOwner(Tile, this, TileNum);
}

void TTesselTileManager::DetachTile(int32_t TileNum) {
  TGlobalHold hold(TesselTileCache());
  TesselTile_RemoveOwner(this, TileNum);
}

void TTesselTileManager::DetachAttachTile(int32_t TileNum, TTesselTile* NewTile) {
  TGlobalHold hold(TesselTileCache());
  // Re-attaching the tile already there would free it between the two steps.
  if (NewTile && FTiles.GetTile(TileNum) == NewTile) return;
  TesselTile_RemoveOwner(this, TileNum);
  TesselTile_AddOwner(NewTile, this, TileNum);
}

void TTesselTileManager::MapTile(int32_t X, int32_t Y, TTesselTile* SrcTile) {
  const int32_t n = GetTileNum(X, Y);
  if (n >= 0) DetachAttachTile(n, SrcTile);
}

void TTesselTileManager::MapTile(int32_t TileNum, TTesselTile* SrcTile) {
  if (TileNum >= 0 && TileNum < NrTiles()) DetachAttachTile(TileNum, SrcTile);
}

template <class TTileProc>
void TTesselTileManager::ForEachTileOf(TTesselTileManager* Src, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                       TTileProc Proc) {
  X1 = std::max(X1, 0);
  Y1 = std::max(Y1, 0);
  X2 = std::min({X2, FWidth, Src->Width()});
  Y2 = std::min({Y2, FHeight, Src->Height()});
  for (int32_t y = Y1; y < Y2; y = NextTileStart(y))
    for (int32_t x = X1; x < X2; x = NextTileStart(x)) Proc(x, y, Src->GetTile(x, y, 0));
}

void TTesselTileManager::MapTiles(TTesselTileManager* Src, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                  bool OnlyValid) {
  if (!Src) return;
  ForEachTileOf(Src, X1, Y1, X2, Y2, [&](int32_t X, int32_t Y, TTesselTile* Peek) {
    if (!Peek || (OnlyValid && !Peek->Has(TTesselTileFlag::Valid))) return;
    TTesselTile* tile = Src->GetTile(X, Y, TileOptionsRead);
    try {
      MapTile(X, Y, tile);
    } catch (...) {
      Src->ReleaseTile(tile);
      throw;
    }
    Src->ReleaseTile(tile);
  });
}

void TTesselTileManager::RestoreTiles(TTesselTileManager* Src, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  if (!Src) return;
  ForEachTileOf(Src, X1, Y1, X2, Y2, [&](int32_t X, int32_t Y, TTesselTile* Peek) {
    if (Peek && Peek->Has(TTesselTileFlag::Valid))
      MapTiles(Src, X, Y, X + 1, Y + 1, true);
    else
      InvalidatePixel(X, Y);
  });
}

template <class TCopy>
void TTesselTileManager::TransferTileData(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int64_t Stride,
                                          TTesselGetTileOptions Options, TCopy Copy) {
  // Only pixels inside the map are touched; the buffer keeps its origin at (x1, y1).
  const int32_t cx1 = std::max(X1, 0);
  const int32_t cy1 = std::max(Y1, 0);
  const int32_t cx2 = std::min(X2, FWidth - 1);
  const int32_t cy2 = std::min(Y2, FHeight - 1);
  for (int32_t y = cy1; y <= cy2; y = NextTileStart(y)) {
    const int32_t ty = y & (TesselTileSize - 1);
    for (int32_t x = cx1; x <= cx2; x = NextTileStart(x)) {
      const int32_t tx = x & (TesselTileSize - 1);
      TTesselTile* tile = Options & TileOptionsWrite && CoversTile(x, y, cx2, cy2, FWidth, FHeight)
                              ? GetTileToOverwrite(GetTileNum(x, y))
                              : GetTile(x, y, Options);
      if (!tile) continue;
      const int32_t w = std::min(cx2 - x + 1, tile->Width - tx);
      const int32_t h = std::min(cy2 - y + 1, tile->Height - ty);
      const int64_t tileStride = static_cast<int64_t>(tile->Width) * tile->Bpp;
      auto* tileRow = static_cast<uint8_t*>(tile->Data) + (static_cast<int64_t>(ty) * tile->Width + tx) * tile->Bpp;
      const int64_t bufferOffset = Stride * (y - Y1) + static_cast<int64_t>(FBpp) * (x - X1);
      const size_t rowBytes = static_cast<size_t>(w) * tile->Bpp;
      for (int32_t r = 0; r < h; ++r) Copy(tileRow + r * tileStride, bufferOffset + r * Stride, rowBytes);
      ReleaseTile(tile);
    }
  }
}

void TTesselTileManager::ReadTileData(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, void* Buffer,
                                      int64_t Stride) {
  auto* out = static_cast<uint8_t*>(Buffer);
  TransferTileData(X1, Y1, X2, Y2, Stride, TileOptionsReadPixels,
                   [out](uint8_t* TileRow, int64_t Offset, size_t Bytes) {
                     EngineMove(TileRow, out + Offset, static_cast<std::ptrdiff_t>(Bytes));
                   });
}

void TTesselTileManager::WriteTileData(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const void* Buffer,
                                       int64_t Stride) {
  const auto* in = static_cast<const uint8_t*>(Buffer);
  TransferTileData(X1, Y1, X2, Y2, Stride, TileOptionsWrite,
                   [in](uint8_t* TileRow, int64_t Offset, size_t Bytes) { EngineMove(in + Offset, TileRow, static_cast<std::ptrdiff_t>(Bytes)); });
}

void TTesselTileManager::InvalidatePixel(int32_t X, int32_t Y) {
  const int32_t n = GetTileNum(X, Y);
  if (n >= 0) InvalidateTile(n);
}

void TTesselTileManager::InvalidateTile(int32_t TileNum) {
  if (TileNum < 0 || TileNum >= NrTiles()) return;
  TTesselTileCache& cache = TesselTileCache();
  TTesselTile* tile = FTiles.GetTile(TileNum);
  if (!tile || !tile->Has(TTesselTileFlag::Valid)) return;
  if (tile->ShareCount() > 1) {
    TTesselTile* fresh = cache.NewTile(tile->Width, tile->Height, tile->Bpp);
    DetachAttachTile(TileNum, fresh);
    tile = fresh;
  }
  tile->Exclude(TTesselTileFlag::Valid);
  cache.InvalidateTile(tile);
}

void TTesselTileManager::Invalidate(int32_t X, int32_t Y, int32_t W, int32_t H) {
  const int32_t x2 = std::min<int64_t>(static_cast<int64_t>(X) + W, FWidth);
  const int32_t y2 = std::min<int64_t>(static_cast<int64_t>(Y) + H, FHeight);
  for (int32_t ty = std::max(Y, 0); ty < y2; ty = NextTileStart(ty))
    for (int32_t tx = std::max(X, 0); tx < x2; tx = NextTileStart(tx)) InvalidatePixel(tx, ty);
}

bool TTesselTileManager::ValidatePixel(int32_t X, int32_t Y) {
  TTesselTile* tile = GetTile(X, Y, 0);
  if (!tile || tile->Has(TTesselTileFlag::Valid)) return false;
  tile = GetTile(X, Y, TileOptionsRead);
  ReleaseTile(tile);
  return true;
}

void TTesselTileManager::ValidateTile(TTesselTile* Tile) {
  Tile->Include(TTesselTileFlag::Valid);
  if (!FOnValidateTile) return;
  Tile->Include(TTesselTileFlag::Validating);
  try {
    FOnValidateTile(this, Tile, FUserData);
  } catch (...) {
    // Not filled after all: the next lock asks again.
    Tile->Exclude(TTesselTileFlag::Validating);
    Tile->Exclude(TTesselTileFlag::Valid);
    throw;
  }
  Tile->Exclude(TTesselTileFlag::Validating);
}

void TTesselTileManager::ValidateTile(TTesselTile* Tile, int32_t TileNum) {
  const TValidating outer = GValidating;
  GValidating = TValidating{this, Tile, TileNum};
  try {
    ValidateTile(Tile);
  } catch (...) {
    GValidating = outer;
    throw;
  }
  GValidating = outer;
}

bool TTesselTileManager::Validate(int32_t X, int32_t Y, int32_t W, int32_t H) {
  bool any = false;
  const int32_t x2 = std::min<int64_t>(static_cast<int64_t>(X) + W, FWidth);
  const int32_t y2 = std::min<int64_t>(static_cast<int64_t>(Y) + H, FHeight);
  for (int32_t ty = std::max(Y, 0); ty < y2; ty = NextTileStart(ty))
    for (int32_t tx = std::max(X, 0); tx < x2; tx = NextTileStart(tx)) any = ValidatePixel(tx, ty) || any;
  return any;
}

void TTesselTileManager::SetSharesBlankTiles(bool Value) {
  if (!Value) DropBlankTiles();
  FSharesBlankTiles = Value;
}

void TTesselTileManager::DropBlankTiles() {
  TTesselTile* dropped[4];
  {
    std::lock_guard guard(FBlankLock);
    std::copy(std::begin(FBlankTiles), std::end(FBlankTiles), dropped);
    std::fill(std::begin(FBlankTiles), std::end(FBlankTiles), nullptr);
  }
  // Readers still holding one keep it until they give it back.
  for (TTesselTile* tile : dropped)
    if (tile) TesselTileCache().UnLockTile(tile);
}

TTesselTile* TTesselTileManager::BlankTileLike(const TTesselTile* Tile) {
  if (!FOnValidateTile) return nullptr;
  const int shape = (Tile->Width < TesselTileSize ? 1 : 0) + (Tile->Height < TesselTileSize ? 2 : 0);
  TTesselTileCache& cache = TesselTileCache();
  std::lock_guard guard(FBlankLock);
  TTesselTile*& blank = FBlankTiles[shape];
  if (!blank) {
    TTesselTile* made = cache.NewTile(Tile->Width, Tile->Height, Tile->Bpp);
    if (!made) return nullptr;
    try {
      // Held locked by the manager for as long as it keeps it: in memory, never freed.
      cache.LockTile(made, false);
      FOnValidateTile(this, made, FUserData);
    } catch (...) {
      if (made->RefCount() > 0)
        cache.UnLockTile(made);
      else
        cache.ReleaseTile(made);
      throw;
    }
    blank = made;
  }
  cache.LockTile(blank);
  return blank;
}

void TTesselTileManager::GetTileColRow(TTesselTile* Tile, int32_t& Col, int32_t& Row) {
  int32_t n;
  if (GValidating.Manager == this && GValidating.Tile == Tile) {
    // A fill callback asking for its own tile: known without walking the owner chain.
    n = GValidating.TileNum;
  } else {
    TGlobalHold hold(TesselTileCache());
    n = TesselTile_GetOwnerTileNum(Tile, this);
  }
  Col = FNrTileCols ? n % FNrTileCols : 0;
  Row = FNrTileCols ? n / FNrTileCols : 0;
}

void TTesselTileManager::GetTileCoordinates(TTesselTile* Tile, int32_t& X, int32_t& Y) {
  int32_t col, row;
  GetTileColRow(Tile, col, row);
  X = TesselTileSize * col;
  Y = TesselTileSize * row;
}

}  // namespace velvorin
