#pragma once
// A document rendered lazily into a tile pyramid: level 0 tiles are composed from the
// document's visible layers the first time they are read, deeper levels reduce the
// level above. Image controls read the level that suits their scale; the document
// renderer reads level 0 to flatten a document.
#include <cstdint>
#include <stdexcept>

#include "tessel/Document.h"
#include "tessel/TilePyramid.h"

namespace velvorin {

class ETesselInvalidOperation : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

enum class TTesselImageProjectionMode : uint8_t { Auto, PixelDataOnly, ImpastoDataOnly };

// What the level-0 render routine renders from.
struct TTesselImageProjectionUserData {
  TTesselDocument* Document = nullptr;
  TTesselColorFormat Format = TTesselColorFormat::RGBA8;
  TTesselTilePyramidQuality Quality = TTesselTilePyramidQuality::Linear;
  bool Is16BitMode = false;
};

class TTesselImageProjection : public TTesselThreadPersistent {
 public:
  TTesselImageProjection(TTesselDocument* Document, TTesselColorFormat Format, TTesselTilePyramidQuality Quality);
  // A projection of ADocument that starts with AProjection's rendered tiles.
  TTesselImageProjection(TTesselDocument* ADocument, TTesselImageProjection* AProjection);
  ~TTesselImageProjection() override;

  const TTesselImageProjectionUserData& UserData() const { return FUserData; }
  int32_t TopLevelWidth() const { return FTopLevelWidth; }
  int32_t TopLevelHeight() const { return FTopLevelHeight; }
  TTesselTilePyramid* Pyramid() const { return FPyramid; }
  TTesselImageProjectionMode Mode() const { return FMode; }
  void SetMode(TTesselImageProjectionMode Value);
  bool UseLevels() const { return FUseLevels; }
  void SetUseLevels(bool Value) { FUseLevels = Value; }
  void SetOnUpdate(TNotifyEvent Handler) { FOnUpdate = std::move(Handler); }

  // Creates the pyramid, or recreates it when the document's size changed.
  void Update();
  // The level manager for a view scale (see TTesselTilePyramid::TileManager).
  TTesselTileManager* TileManager(float Scale, TTesselTilePyramidOptions Options);
  TTesselTileManager* TileManager(float Scale, TTesselTilePyramidOptions Options, bool& IsPremult);
  TTesselTileManager* TopLevelTileManager(TTesselTilePyramidOptions Options);
  // The level used for Scale.
  int32_t LevelFor(float Scale) const;
  // The level the pyramid actually serves for Scale (shallower when the document is
  // small), and its size.
  int32_t ServedLevel(float Scale, TSize& LevelSize);

  // The tile renders that showing DocumentRect at Scale asks for: none when the level's
  // tiles there are rendered; level-0 tiles count TopLevelWeight times (the layers they
  // compose).
  int64_t RenderCost(float Scale, const TRect& DocumentRect, int64_t TopLevelWeight = 1);
  // Another level that holds DocumentRect rendered, the nearest to the level for Scale;
  // -1 when none does (see TTesselTilePyramid::RenderedLevelNear).
  int32_t RenderedLevelNear(float Scale, const TRect& DocumentRect);
  // What is rendered of the level for Scale over DocumentRect, in a manager that renders
  // nothing itself (see TTesselTilePyramid::RenderedTiles); owned by the caller.
  TTesselTileManager* RenderedTiles(float Scale, const TRect& DocumentRect, bool& IsPremult);

  void Invalidate(const TRect& DocumentRect);
  bool Validate(float Scale, const TRect& DocumentRect);
  bool Rebuild(const TRect& InvalidRect, const TRect& RebuildRect);
  // Renders RebuildRect from UserData's document (a snapshot of the same size).
  bool Rebuild(const TTesselImageProjectionUserData& UserData, const TRect& InvalidRect, const TRect& RebuildRect);

  // The level-0 render routines (UserData: a TTesselImageProjectionUserData).
  static void RenderTileAuto(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData);
  static void RenderTilePixel(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData);
  static void RenderTileImpasto(TTesselTileManager* Manager, TTesselTile* Tile, void* UserData);

 private:
  void SetupValidation();
  TRect DocumentBounds() const;

  TTesselImageProjectionUserData FUserData;
  int32_t FTopLevelWidth = 0;
  int32_t FTopLevelHeight = 0;
  TTesselTilePyramid* FPyramid = nullptr;
  TNotifyEvent FOnUpdate;
  TTesselImageProjectionMode FMode = TTesselImageProjectionMode::Auto;
  bool FUseLevels = true;
};

}  // namespace velvorin
