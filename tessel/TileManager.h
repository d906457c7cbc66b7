#pragma once
// The pixel store of one bitmap: a grid of 64 x 64 tiles of one colour format. Hands
// out tiles locked for reading or writing, copies rectangles in and out, shares tiles
// with other managers copy-on-write and asks its owner to fill invalid tiles.
#include <atomic>
#include <cstdint>

#include "platform/SpinLock.h"
#include "tessel/ColorTypes.h"
#include "tessel/ThreadPersistent.h"
#include "tessel/Tile.h"
#include "tessel/TileManagerList.h"

namespace velvorin {

enum class TTesselGetTileOption : uint8_t { Read, Write };
using TTesselGetTileOptions = uint8_t;  // bit n = option n

constexpr TTesselGetTileOptions GetTileOptionBit(TTesselGetTileOption o) {
  return static_cast<TTesselGetTileOptions>(1u << static_cast<unsigned>(o));
}
constexpr TTesselGetTileOptions TileOptionsRead = GetTileOptionBit(TTesselGetTileOption::Read);
constexpr TTesselGetTileOptions TileOptionsWrite = GetTileOptionBit(TTesselGetTileOption::Write);
constexpr TTesselGetTileOptions TileOptionsReadWrite = TileOptionsRead | TileOptionsWrite;

class TTesselTileManager;
using TTesselTileManagerOnValidateTile = void (*)(TTesselTileManager* tileManager, TTesselTile* tile,
                                                  void* userData);

class TTesselTileManager : public TTesselThreadPersistent {
 public:
  TTesselTileManager(int32_t width, int32_t height, TTesselColorFormat colorFormat);
  ~TTesselTileManager() override;

  // Locked reference counting; Unref frees the manager at 0 and clears the variable.
  static TTesselTileManager* Ref(TTesselTileManager* manager);
  static void Unref(TTesselTileManager*& manager);

  int32_t RefCount() const { return FRefCount.load(); }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t Bpp() const { return FBpp; }
  TTesselColorFormat ColorFormat() const { return FColorFormat; }
  int32_t NrTileRows() const { return FNrTileRows; }
  int32_t NrTileCols() const { return FNrTileCols; }
  int32_t NrTiles() const { return FNrTileRows * FNrTileCols; }
  TTesselTileManagerOnValidateTile OnValidateTile() const { return FOnValidateTile; }
  void SetOnValidateTile(TTesselTileManagerOnValidateTile callback) { FOnValidateTile = callback; }
  void* UserData() const { return FUserData; }
  void SetUserData(void* userData) { FUserData = userData; }

  // -1 outside the map.
  int32_t GetTileNum(int32_t x, int32_t y) const;
  TTesselTile* GetTile(int32_t x, int32_t y, TTesselGetTileOptions options);
  // The tile locked per options (none: the tile unlocked); nullptr outside the grid.
  // A tile that other managers share is copied first when Write is asked.
  TTesselTile* GetTile(int32_t tileNum, TTesselGetTileOptions options);
  TTesselTile* GetTileAt(int32_t col, int32_t row, TTesselGetTileOptions options);
  // The tile locked for writing by a caller that writes every pixel of it: a tile
  // never filled is not filled first. Released like any other lock.
  TTesselTile* GetTileToOverwrite(int32_t tileNum);
  void ReleaseTile(int32_t tileNum);
  void ReleaseTile(TTesselTile* tile);

  void AttachTile(TTesselTile* tile, int32_t tileNum);
  void DetachTile(int32_t tileNum);
  void DetachAttachTile(int32_t tileNum, TTesselTile* newTile);
  void MapTile(int32_t x, int32_t y, TTesselTile* srcTile);
  void MapTile(int32_t tileNum, TTesselTile* srcTile);
  // Shares src's tiles over the half-open rectangle; both need the same geometry.
  void MapTiles(TTesselTileManager* src, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool onlyValid);
  // Puts back what MapTiles(..., true) captured: src's valid tiles are shared, and
  // every other tile of the rectangle is invalidated so that it is filled again.
  void RestoreTiles(TTesselTileManager* src, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

  // Inclusive rectangles; pixel (x, y) at stride * (y - y1) + Bpp * (x - x1).
  void ReadTileData(int32_t x1, int32_t y1, int32_t x2, int32_t y2, void* buffer, int64_t stride);
  void WriteTileData(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const void* buffer, int64_t stride);

  void InvalidatePixel(int32_t x, int32_t y);
  void InvalidateTile(int32_t tileNum);
  void Invalidate(int32_t x, int32_t y, int32_t w, int32_t h);
  bool ValidatePixel(int32_t x, int32_t y);
  void ValidateTile(TTesselTile* tile);
  bool Validate(int32_t x, int32_t y, int32_t w, int32_t h);
  void GetTileColRow(TTesselTile* tile, int32_t& col, int32_t& row);
  void GetTileCoordinates(TTesselTile* tile, int32_t& x, int32_t& y);

  // The slot array, for the owner chain.
  TTesselTileManagerList& Tiles() { return FTiles; }

 private:
  void CreateTiles();
  void FreeTiles();
  void ReplaceWithCopy(int32_t tileNum, TTesselTile*& tile);
  // proc(x, y, src's tile there, unlocked) for the top-left corner of each tile the
  // half-open rectangle touches, clipped to both managers.
  template <class TTileProc>
  void ForEachTileOf(TTesselTileManager* src, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TTileProc proc);
  template <class TCopy>
  void TransferTileData(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int64_t stride,
                        TTesselGetTileOptions options, TCopy copy);

  std::atomic<int32_t> FRefCount{1};
  int32_t FWidth;
  int32_t FHeight;
  int32_t FBpp;
  TTesselColorFormat FColorFormat;
  int32_t FNrTileRows;
  int32_t FNrTileCols;
  TTesselTileManagerList FTiles;
  TTesselTileManagerOnValidateTile FOnValidateTile = nullptr;
  void* FUserData = nullptr;
  TSpinLock FGetTileLock;
};

}  // namespace velvorin
