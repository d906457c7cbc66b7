#pragma once
// The display pyramid of a document: level 0 is a tile manager of the full size whose
// tiles are rendered when first locked; each deeper level is half the size of the one
// above and fills its tiles, also when first locked, by reducing four tiles of the
// level above. Viewers take the level that suits their scale.
#include <cstdint>

#include "tessel/ColorTypes.h"
#include "tessel/ThreadPersistent.h"
#include "tessel/TileManager.h"
#include "tessel/Types.h"

namespace velvorin {

enum class TTesselTilePyramidQuality : uint8_t { Linear, Average };

enum class TTesselTilePyramidOption : uint8_t { AsCopy, KeepLocked };
using TTesselTilePyramidOptions = uint8_t;  // bit n = option n

constexpr TTesselTilePyramidOptions PyramidOptionBit(TTesselTilePyramidOption O) {
  return static_cast<TTesselTilePyramidOptions>(1u << static_cast<unsigned>(O));
}
constexpr TTesselTilePyramidOptions PyramidAsCopy = PyramidOptionBit(TTesselTilePyramidOption::AsCopy);
constexpr TTesselTilePyramidOptions PyramidKeepLocked = PyramidOptionBit(TTesselTilePyramidOption::KeepLocked);

inline constexpr int32_t TesselPyramidLevelCount = 10;

// A rectangle of level 0 as the part of level Level it touches: floor of the start,
// ceiling of the end on both axes, so a change at a tile edge reaches every level.
TRect PyramidLevelRect(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t Level);

class TTesselTilePyramid : public TTesselThreadPersistent {
 public:
  TTesselTilePyramid(TTesselColorFormat ColorFormat, int32_t Width, int32_t Height,
                     TTesselTilePyramidQuality Quality);
  // Releases the pyramid's reference on every level; other holders keep theirs.
  ~TTesselTilePyramid() override;

  TTesselColorFormat ColorFormat() const { return FColorFormat; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t Bpp() const { return FBpp; }
  int64_t Levels() const { return FLevels; }
  TTesselTilePyramidQuality Quality() const { return FQuality; }
  // The level's manager as it stands, without creating levels (null above Levels).
  TTesselTileManager* Level(int32_t Index) const;

  // The level for a view scale: level L when Scale <= 1/2^L and the document reduced
  // L times is still wider or higher than 64 pixels.
  static int32_t OptimalLevel(int32_t Width, int32_t Height, float Scale);
  // Only formats of 1, 3 or 4 bytes per pixel are reduced; the others stay at level 0.
  static bool IsReducible(TTesselColorFormat Format);

  // The level manager (the deepest available when Level is deeper). AsCopy gives a new
  // manager sharing the level's valid tiles, owned by the caller (Unref); KeepLocked
  // returns with the pyramid's lock held, to be released with Unlock.
  TTesselTileManager* TileManager(int32_t Level, TTesselTilePyramidOptions Options, bool& IsPremult);
  // Tiles touching the rectangle lose their content on every level.
  void Invalidate(void* UserData, int32_t X, int32_t Y, int32_t W, int32_t H);
  // Renders the rectangle on the levels 0 to Level; true when any tile was rendered.
  bool Validate(int32_t Level, void* UserData, int32_t X, int32_t Y, int32_t W, int32_t H);
  // Re-renders rectangle 1, of which rectangle 2 at once, into a copy of level 0 that
  // replaces level 0 only when done; readers holding the old level keep it.
  bool Rebuild(void* UserData, int32_t X1, int32_t Y1, int32_t W1, int32_t H1, int32_t X2, int32_t Y2, int32_t W2,
               int32_t H2);
  void UpdateTopLevelValidation(TTesselTileManagerOnValidateTile Proc, void* UserData);

  // Tiles of level Level touching the level rectangle that still wait to be rendered
  // (read without locking them: a hint, exact while nobody renders or invalidates).
  int64_t WaitingTiles(int32_t Level, const TRect& LevelRect) const;
  // The renders that showing the document rectangle at Level asks for: none when the
  // level's tiles there are rendered, else the waiting tiles of every level down to
  // it, those of level 0 counted TopLevelWeight times (they compose every layer).
  int64_t RenderCost(int32_t Level, const TRect& DocumentRect, int64_t TopLevelWeight);
  // The level nearest to Level (the deepest available when deeper), other than it,
  // whose tiles holding the document rectangle are all rendered; -1 when none is.
  int32_t RenderedLevelNear(int32_t Level, const TRect& DocumentRect);
  // The rendered tiles of level Level (the deepest available when deeper) over the part
  // that holds the document rectangle, shared into a manager of the level's size that renders nothing: every
  // other position holds no tile and reads as transparent. Owned by the caller (Unref).
  TTesselTileManager* RenderedTiles(int32_t Level, const TRect& DocumentRect, bool& IsPremult);

  // Validates, in 64 x 64 pieces on the pool, the tiles holding each piece's top-left
  // pixel; true when any was rendered.
  static bool ValidateRect(TTesselTileManager* Manager, int32_t X, int32_t Y, int32_t W, int32_t H);

  // Lock held: creates the levels down to Level (at most 9); the deepest available.
  int32_t EnsureLevels(int32_t Level);

  // From this many level-0 pixels on (a level 0 of 512 MiB at 8 bits), a deeper level
  // is rendered through the levels above without keeping them: a view of the whole of
  // a huge document holds the small level it shows, not the full-size composite.
  static constexpr int64_t PassThroughPixels = int64_t(1) << 27;
  bool PassesThrough() const;

 private:
  void InvalidateLevels(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t FirstLevel);
  TTesselTileManagerOnValidateTile ReductionFor(int32_t Level) const;

  TTesselColorFormat FColorFormat;
  int32_t FWidth;
  int32_t FHeight;
  int32_t FBpp;
  TTesselTileManager* FTileManagers[TesselPyramidLevelCount] = {};
  int64_t FLevels = 0;
  TTesselTilePyramidQuality FQuality;
};

// The reduction routines (UserData: the manager of the level above); the PassThrough
// ones give up the upper tiles they had to render.
void ReduceTileLinear(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData);
void ReduceTilePremultiply(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData);
void ReduceTileAverage(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData);
void ReduceTileLinearPassThrough(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData);
void ReduceTilePremultiplyPassThrough(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData);
void ReduceTileAveragePassThrough(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData);

}  // namespace velvorin
