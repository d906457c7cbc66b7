/*
 * A stroke's undo is run in four calls. Setup chooses the mode and, in Full mode, adds the whole
 * layer to history at once. Add resets the capture state. Update shares each dab's tiles before
 * they are painted. Commit writes the Partial entry and resets every field for the next Setup.
 * ReadPixelData returns the pixels as they were before the stroke.
 */
#include "paintcore/Undo.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "document/DocumentData.h"
#include "document/history/ActiveLayer.h"
#include "document/history/LayerProperties.h"
#include "document/history/PixelLayerData.h"
#include "paintcore/PaintData.h"
#include "paintcore/TileLock.h"
#include "tessel/TileManager.h"

namespace velvorin {

TPaintCoreUndo::~TPaintCoreUndo() { ReleaseManagers(); }

void TPaintCoreUndo::ReleaseManagers() {
  FPixelTiles.Reset();
  FImpastoTiles.Reset();
  FPixelCaptured.clear();
  FImpastoCaptured.clear();
}

// Setup and Commit both call this, so entries of either mode open with the active layer and its
// properties.
void TPaintCoreUndo::PushHeader(THistoryItem* Item) {
  Item->Data<THistoryItemActiveLayerData>(THistoryItemData::ActiveLayer).Push(FLayer);
  Item->Data<THistoryItemLayerPropertiesData>(THistoryItemData::LayerProperties).Push(FLayer);
}

// Partial mode needs the layer rectangle to contain the paintable area, which is the selection's
// rounded bounds or the whole document. With a 1000x800 document, no selection and a layer at {10,
// 0, 1000, 800}, Left 10 > 0, so the stroke is recorded Full.
void TPaintCoreUndo::Setup(TPaintCorePaintData* PaintData) {
  FDocument = PaintData->Document();
  FLayer = PaintData->Layer();
  FCaption = PaintData->UndoCaption();
  FKind = PaintData->UndoKind();
  // Depth and ColorAndDepth both write depth, so impasto tiles are captured as well.
  FDrawToImpasto = PaintData->BrushSettings().Impasto_DrawTo != TPaintCoreImpastoDrawTo::Color;
  FEnabled = PaintData->UndoEnabled();
  const TRect S = FDocument->Selection()->IsPresent() ? RoundRect(FDocument->Selection()->Location())
                                                      : TRect{0, 0, FDocument->Width(), FDocument->Height()};
  const TRect L = RoundRect(FLayer->Location());
  const bool coversPaintable = L.Right >= S.Right && L.Bottom >= S.Bottom && L.Top <= S.Top && L.Left <= S.Left;
  FMode = coversPaintable ? TPaintCoreUndoMode::Partial : TPaintCoreUndoMode::Full;
  // In Full mode the entry is pushed now, before any dab; depth is included when the layer has it
  // or the brush may write it.
  if (FMode != TPaintCoreUndoMode::Full || !FEnabled) return;
  THistoryAdd add = FDocument->History()->BeginAdd(FCaption, FKind);
  if (!add) return;
  PushHeader(add.Item());
  auto& pixels = add->Data<THistoryItemPixelLayerDataData>(THistoryItemData::PixelLayerData);
  pixels.Push(FLayer, TPixelDataItemContent::Pixel);
  if (FLayer->HasImpasto() || FDrawToImpasto) pixels.Push(FLayer, TPixelDataItemContent::Impasto);
}

namespace {

// A manager of the bitmap's geometry without tiles.
THistoryTileManagerRef NewEmptyManagerLike(const TTesselBitmap* Bitmap) {
  return THistoryTileManagerRef::Adopt(
      new TTesselTileManager(Bitmap->Width(), Bitmap->Height(), Bitmap->ColorFormat(), TTesselNoTiles{}));
}

// Every tile the bitmap has, shared.
THistoryTileManagerRef Snapshot(TTesselBitmap* Bitmap) {
  // A bitmap with no tile manager or zero size yields an empty manager of the same geometry.
  THistoryTileManagerRef m = NewEmptyManagerLike(Bitmap);
  if (Bitmap->TileManager() && Bitmap->Width() > 0 && Bitmap->Height() > 0)
    m->MapTiles(Bitmap->TileManager(), 0, 0, Bitmap->Width(), Bitmap->Height(), true);
  return m;
}

}  // namespace

// In Partial mode the extents start inverted, so the first Update's min and max take that area's
// edges outright: {100, 20, 200, 84} becomes the extents unchanged.
void TPaintCoreUndo::Add() {
  ReleaseManagers();
  if (FMode == TPaintCoreUndoMode::Full) {
    FPixelTiles = Snapshot(FLayer->Pixel());
    if (FDrawToImpasto) FImpastoTiles = Snapshot(FLayer->Impasto());
  } else {
    // The capture managers are made at the first capture.
    FExtents = TRect{INT32_MAX, INT32_MAX, 0, 0};
  }
}

void TPaintCoreUndo::Capture(THistoryTileManagerRef& Capture, std::vector<uint64_t>& Captured,
                             TTesselBitmap* Source, const TRect& Area) {
  TTesselTileManager* source = Source->TileManager();
  if (!source) return;
  // Each step moves to the next multiple of 64, one tile per step: with Left 100 and Right 200, x
  // takes the values 100, 128 and 192, the tiles starting at 64, 128 and 192.
  for (int32_t y = Area.Top; y < Area.Bottom; y = (y / 64 + 1) * 64) {
    for (int32_t x = Area.Left; x < Area.Right; x = (x / 64 + 1) * 64) {
      if (!Capture) {
        Capture = NewEmptyManagerLike(Source);
        // One bit per tile number, rounded up to whole 64-bit words.
        Captured.assign((size_t(Capture->NrTiles()) + 63) / 64, 0);
      }
      const int32_t n = Capture->GetTileNum(x, y);
      if (n < 0) continue;
      // Tile number 70 is bit 6 of word 1.
      uint64_t& word = Captured[size_t(n) / 64];
      const uint64_t bit = uint64_t(1) << (n % 64);
      if (word & bit) continue;
      // The bit is set even where the source has no tile, so a tile that the stroke creates later
      // is never captured as if it were original.
      word |= bit;
      const TPaintCoreTileLock tile(source, x, y, TileOptionsRead);
      if (tile) Capture->MapTile(x, y, tile.Tile());
    }
  }
}

void TPaintCoreUndo::Update(const TRect& Area) {
  // Full mode already holds the whole layer, so dabs add nothing.
  if (FMode != TPaintCoreUndoMode::Partial || Area.IsEmpty()) return;
  Capture(FPixelTiles, FPixelCaptured, FLayer->Pixel(), Area);
  if (FDrawToImpasto) Capture(FImpastoTiles, FImpastoCaptured, FLayer->Impasto(), Area);
  FExtents = TRect{std::min(FExtents.Left, Area.Left), std::min(FExtents.Top, Area.Top),
                   std::max(FExtents.Right, Area.Right), std::max(FExtents.Bottom, Area.Bottom)};
}

void TPaintCoreUndo::Commit() {
  // Full-mode entries were pushed in Setup; Partial extents that are still empty add no entry.
  if (FMode == TPaintCoreUndoMode::Partial && FEnabled && !FExtents.IsEmpty() && FDocument) {
    THistoryAdd add = FDocument->History()->BeginAdd(FCaption, FKind);
    if (add) {
      PushHeader(add.Item());
      auto& pixels = add->Data<THistoryItemPixelLayerDataData>(THistoryItemData::PixelLayerData);
      if (FPixelTiles) pixels.Push(FLayer->ID(), FPixelTiles.Get(), TPixelDataItemContent::Pixel, FExtents);
      if (FDrawToImpasto && FImpastoTiles)
        pixels.Push(FLayer->ID(), FImpastoTiles.Get(), TPixelDataItemContent::Impasto, FExtents);
    }
  }
  // Every field returns to its default, so the object can take the next Setup.
  ReleaseManagers();
  FDocument = nullptr;
  FLayer = nullptr;
  FCaption.clear();
  FKind = THistoryEntryKind::Default;
  FMode = TPaintCoreUndoMode::Partial;
  FExtents = TRect{};
  FDrawToImpasto = false;
  FEnabled = true;
}

TPaintCoreBuffer TPaintCoreUndo::ReadPixelData(const TRect& Area) const {
  if (Area.IsEmpty() || !FLayer) return TPaintCoreBuffer{};
  TTesselBitmap* bitmap = FLayer->Pixel();
  TPaintCoreBuffer result = CreateZeroPaintCoreBuffer(Area.Width(), Area.Height(), bitmap->ColorFormat());
  const int32_t bpp = result.Bpp;
  for (int32_t ty = Area.Top; ty < Area.Bottom; ty = (ty / 64 + 1) * 64) {
    for (int32_t tx = Area.Left; tx < Area.Right; tx = (tx / 64 + 1) * 64) {
      TTesselTileManager* source = bitmap->TileManager();
      // A Valid captured tile holds the pre-stroke pixels; without one, the stroke has not painted
      // that tile yet and the layer's own tile is still original.
      if (FPixelTiles) {
        TTesselTile* mine = FPixelTiles->GetTile(tx, ty, 0);
        if (mine && mine->Has(TTesselTileFlag::Valid)) source = FPixelTiles.Get();
      }
      const TPaintCoreTileLock lock(source, tx, ty, TileOptionsRead);
      // A position with no tile keeps the zeros the buffer was created with.
      if (!lock) continue;
      const TTesselTile* tile = lock.Tile();
      // Tile origin and end of the copy: for Area {100, 0, 200, 10} and tx 100, x0 is 64 and x2 is
      // 128, so 28 pixels are copied from tile column 36 to result column 0.
      const int32_t x0 = tx / 64 * 64, y0 = ty / 64 * 64;
      const int32_t x2 = std::min(Area.Right, x0 + 64), y2 = std::min(Area.Bottom, y0 + 64);
      for (int32_t y = ty; y < y2; ++y) {
        const uint8_t* src = static_cast<const uint8_t*>(tile->Data) + ((y - y0) * tile->Width + (tx - x0)) * bpp;
        std::memcpy(result.Row(y - Area.Top) + (tx - Area.Left) * bpp, src, size_t(x2 - tx) * bpp);
      }
    }
  }
  return result;
}

}  // namespace velvorin
