#pragma once
// The pixel store of one bitmap: a grid of 64 x 64 tiles of one colour format. Hands
// out tiles locked for reading or writing, copies rectangles in and out, shares tiles
// with other managers copy-on-write and asks its owner to fill invalid tiles.
//
// Threads: a tile lock, for reading or for writing, keeps the tile in memory and
// nothing more. It keeps no other locker out: a writer changes pixels in place while
// readers hold the tile. Which thread may write a bitmap is decided above the engine
// (one operation at a time per document). That is intended: the display may read
// tiles a stroke is writing and show a dab half drawn, and repaints the dab's area
// once the dab is done. A reader on another thread that needs a consistent picture
// takes a snapshot (MapTiles into a manager of its own) under its document's pixel
// gate (TTesselDocument::PixelGate), which writers hold while they write; a later
// write then goes to a copy, never into the snapshot.
#include <atomic>
#include <cstdint>

#include "platform/SpinLock.h"
#include "tessel/ColorTypes.h"
#include "tessel/ThreadPersistent.h"
#include "tessel/Tile.h"
#include "tessel/TileManagerList.h"

namespace velvorin {

enum class TTesselGetTileOption : uint8_t { Read, Write, SharedBlank };
using TTesselGetTileOptions = uint8_t;  // bit n = option n

constexpr TTesselGetTileOptions GetTileOptionBit(TTesselGetTileOption O) {
  return static_cast<TTesselGetTileOptions>(1u << static_cast<unsigned>(O));
}
constexpr TTesselGetTileOptions TileOptionsRead = GetTileOptionBit(TTesselGetTileOption::Read);
constexpr TTesselGetTileOptions TileOptionsWrite = GetTileOptionBit(TTesselGetTileOption::Write);
constexpr TTesselGetTileOptions TileOptionsReadWrite = TileOptionsRead | TileOptionsWrite;
// Read by a caller that only reads the pixels and gives the tile back at once (never
// keeps, maps or writes it): a position of a manager that shares blank tiles and was
// never written answers with the shared tile of its start value, so reading a large
// unpainted bitmap costs no memory per position.
constexpr TTesselGetTileOptions TileOptionsReadPixels =
    TileOptionsRead | GetTileOptionBit(TTesselGetTileOption::SharedBlank);

class TTesselTileManager;
using TTesselTileManagerOnValidateTile = void (*)(TTesselTileManager* tileManager, TTesselTile* tile,
                                                  void* userData);

// Asks for a manager whose positions start without a tile.
struct TTesselNoTiles {};

class TTesselTileManager : public TTesselThreadPersistent {
 public:
  TTesselTileManager(int32_t Width, int32_t Height, TTesselColorFormat ColorFormat);
  // Every position without a tile until MapTile or AttachTile gives it one: a manager
  // holding a few tiles of a large bitmap (a snapshot, a paint capture) costs its slots
  // and those tiles only.
  TTesselTileManager(int32_t Width, int32_t Height, TTesselColorFormat ColorFormat, TTesselNoTiles);
  ~TTesselTileManager() override;

  // Locked reference counting; Unref frees the manager at 0 and clears the variable.
  static TTesselTileManager* Ref(TTesselTileManager* Manager);
  static void Unref(TTesselTileManager*& Manager);

  int32_t RefCount() const { return FRefCount.load(); }
  // Made without tiles (TTesselNoTiles): some positions may hold none.
  bool Sparse() const { return FSparse; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t Bpp() const { return FBpp; }
  TTesselColorFormat ColorFormat() const { return FColorFormat; }
  int32_t NrTileRows() const { return FNrTileRows; }
  int32_t NrTileCols() const { return FNrTileCols; }
  int32_t NrTiles() const { return FNrTileRows * FNrTileCols; }
  // Positions never written hold the start value the fill callback writes (a bitmap's
  // fill colour): readers of pixels may share one filled tile per tile shape.
  void SetSharesBlankTiles(bool Value);
  // The start value changed: the shared tiles are filled again when next asked for.
  void DropBlankTiles();
  TTesselTileManagerOnValidateTile OnValidateTile() const { return FOnValidateTile; }
  void SetOnValidateTile(TTesselTileManagerOnValidateTile Callback) { FOnValidateTile = Callback; }
  void* UserData() const { return FUserData; }
  void SetUserData(void* UserData) { FUserData = UserData; }

  // -1 outside the map.
  int32_t GetTileNum(int32_t X, int32_t Y) const;
  TTesselTile* GetTile(int32_t X, int32_t Y, TTesselGetTileOptions Options);
  // The tile locked per options (none: the tile unlocked); nullptr outside the grid.
  // A tile that other managers share is copied first when Write is asked.
  TTesselTile* GetTile(int32_t TileNum, TTesselGetTileOptions Options);
  TTesselTile* GetTileAt(int32_t Col, int32_t Row, TTesselGetTileOptions Options);
  // The tile locked for writing by a caller that writes every pixel of it: a tile
  // never filled is not filled first, and a tile shared with other holders (an undo
  // step) is left to them unread while this position gets a new one. Released like
  // any other lock.
  TTesselTile* GetTileToOverwrite(int32_t TileNum);
  void ReleaseTile(int32_t TileNum);
  void ReleaseTile(TTesselTile* Tile);

  void AttachTile(TTesselTile* Tile, int32_t TileNum);
  void DetachTile(int32_t TileNum);
  void DetachAttachTile(int32_t TileNum, TTesselTile* NewTile);
  void MapTile(int32_t X, int32_t Y, TTesselTile* SrcTile);
  void MapTile(int32_t TileNum, TTesselTile* SrcTile);
  // Shares src's tiles over the half-open rectangle; both need the same geometry.
  void MapTiles(TTesselTileManager* Src, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool OnlyValid);
  // Puts back what MapTiles(..., true) captured: src's valid tiles are shared, and
  // every other tile of the rectangle is invalidated so that it is filled again.
  void RestoreTiles(TTesselTileManager* Src, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);

  // Inclusive rectangles; pixel (x, y) at stride * (y - y1) + Bpp * (x - x1).
  void ReadTileData(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, void* Buffer, int64_t Stride);
  void WriteTileData(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const void* Buffer, int64_t Stride);

  void InvalidatePixel(int32_t X, int32_t Y);
  void InvalidateTile(int32_t TileNum);
  void Invalidate(int32_t X, int32_t Y, int32_t W, int32_t H);
  bool ValidatePixel(int32_t X, int32_t Y);
  void ValidateTile(TTesselTile* Tile);
  // The same for the tile at TileNum, whose position its callback can then ask for
  // without the cache's global lock.
  void ValidateTile(TTesselTile* Tile, int32_t TileNum);
  bool Validate(int32_t X, int32_t Y, int32_t W, int32_t H);
  void GetTileColRow(TTesselTile* Tile, int32_t& Col, int32_t& Row);
  void GetTileCoordinates(TTesselTile* Tile, int32_t& X, int32_t& Y);

  // The slot array, for the owner chain.
  TTesselTileManagerList& Tiles() { return FTiles; }

 private:
  void CreateTiles();
  void FreeTiles();
  void ReplaceWithCopy(int32_t TileNum, TTesselTile*& Tile);
  // This position gets a new tile without pixels; the other holders keep Tile.
  void ReplaceWithNew(int32_t TileNum, TTesselTile*& Tile);
  // proc(x, y, src's tile there, unlocked) for the top-left corner of each tile the
  // half-open rectangle touches, clipped to both managers.
  template <class TTileProc>
  void ForEachTileOf(TTesselTileManager* Src, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TTileProc Proc);
  template <class TCopy>
  void TransferTileData(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int64_t Stride,
                        TTesselGetTileOptions Options, TCopy Copy);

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
  bool FSparse = false;
  TSpinLock FGetTileLock;
  // The shared blank tiles by shape (full, last column, last row, corner), each held
  // locked by the manager; under FBlankLock.
  bool FSharesBlankTiles = false;
  TTesselTile* FBlankTiles[4] = {};
  TSpinLock FBlankLock;
  // The shared blank tile of Tile's shape, locked for the caller; null when none can be made.
  TTesselTile* BlankTileLike(const TTesselTile* Tile);
};

}  // namespace velvorin
