#include "document/history/PixelLayerData.h"

#include <gtest/gtest.h>

#include "document/history/tests/DocumentState.h"
#include "tessel/TileCache.h"
#include "tessel/TileManager.h"
#include "tessel/TileSwap.h"

namespace velvorin {
namespace {

using namespace history_testing;

class PixelLayerDataTest : public HistoryDocumentTest {
 protected:
  int64_t TileBytesInUse() { return Manager->Cache()->CurrentSize(); }
  static int32_t TilesTouched(const TRect& R) {
    return ((R.Right - 1) / 64 - R.Left / 64 + 1) * ((R.Bottom - 1) / 64 - R.Top / 64 + 1);
  }
};

// A stroke over a large layer costs the history the stroke's tiles only: the
// captured tiles are shared, and the tile engine copies only those the stroke writes.
TEST_F(PixelLayerDataTest, StrokeOverLargeLayerHoldsOnlyTheChangedTiles) {
  TPixelLayer* layer = AddPixel("Large", -1, 4096, 4096);
  Paint(layer, 0, 0, 4096, 4096, 0xFF336699u);
  const int64_t painted = TileBytesInUse();
  ASSERT_GE(painted, int64_t(4096) * 4096 * 4);
  const TRect stroke{1000, 2000, 1300, 2100};
  {
    THistoryAdd add = History->BeginAdd("Stroke", THistoryEntryKind::BrushTool);
    PixelLayerData(*add.Item()).Push(layer, stroke);
    EXPECT_EQ(TileBytesInUse(), painted);  // capturing copies nothing
    Paint(layer, stroke.Left, stroke.Top, stroke.Right, stroke.Bottom, 0xFFFFFFFFu);
  }
  const int64_t strokeBytes = int64_t(TilesTouched(stroke)) * 64 * 64 * 4;
  EXPECT_EQ(TileBytesInUse() - painted, strokeBytes);
  const uint32_t before = 0xFF336699u;
  ASSERT_TRUE(Undo());
  uint32_t pixel = 0;
  TTesselBitmapHelper::GetPixel(*layer->Pixel(), 1100, 2050, &pixel);
  EXPECT_EQ(pixel, before);
  EXPECT_EQ(TileBytesInUse() - painted, strokeBytes);  // the snapshot shares the painted tiles
  EXPECT_EQ(Options.Area, stroke);
  EXPECT_EQ(Options.RepaintMode, TRestoreRepaintMode::Invalidate);
  ASSERT_TRUE(Redo());
  TTesselBitmapHelper::GetPixel(*layer->Pixel(), 1100, 2050, &pixel);
  EXPECT_EQ(pixel, 0xFFFFFFFFu);
  EXPECT_EQ(TileBytesInUse() - painted, strokeBytes);
  History->Clear();
  EXPECT_EQ(TileBytesInUse(), painted);  // the old tiles went with the history
}

// Undo on a large layer painted in a few places only costs those places: capturing
// the layer for the redo side must not allocate and fill its never-painted tiles,
// and tiles painted after the capture read the fill colour again once undone.
TEST_F(PixelLayerDataTest, SparseLayerCostsOnlyItsStrokes) {
  TPixelLayer* layer = AddPixel("Sparse", -1, 10000, 10000);
  constexpr int Strokes = 5;
  for (int i = 0; i < Strokes; ++i) {
    const TRect stroke{1000 + 1500 * i, 700 * i + 30, 1100 + 1500 * i, 700 * i + 90};
    THistoryAdd add = History->BeginAdd("Stroke", THistoryEntryKind::BrushTool);
    PixelLayerData(*add.Item()).Push(layer, stroke);
    Paint(layer, stroke.Left, stroke.Top, stroke.Right, stroke.Bottom, 0xFF000000u | uint32_t(i + 1));
  }
  const int64_t fewStrokes = int64_t(Strokes) * 6 * TileBytes;  // every stroke touches at most 6 tiles
  EXPECT_LE(TileBytesInUse(), fewStrokes);
  ASSERT_TRUE(Undo());
  EXPECT_LE(TileBytesInUse(), 2 * fewStrokes);
  uint32_t pixel = 1;
  TTesselBitmapHelper::GetPixel(*layer->Pixel(), 7050, 2850, &pixel);
  EXPECT_EQ(pixel, 0u);
  TTesselBitmapHelper::GetPixel(*layer->Pixel(), 5550, 2150, &pixel);
  EXPECT_EQ(pixel, 0xFF000004u);
  ASSERT_TRUE(Redo());
  TTesselBitmapHelper::GetPixel(*layer->Pixel(), 7050, 2850, &pixel);
  EXPECT_EQ(pixel, 0xFF000005u);
  EXPECT_LE(TileBytesInUse(), 2 * fewStrokes);
  EXPECT_EQ(Manager->Cache()->Swap().FileCount(4), 0);  // nothing had to be swapped out
  History->Clear();
  EXPECT_LE(TileBytesInUse(), fewStrokes);
}

// Layer IDs far apart (5 and 300005) used to meet in one numeric key for pixels
// and relief; each must keep its own record.
TEST_F(PixelLayerDataTest, RecordsOfDistantLayerIDsStaySeparate) {
  TTesselLayerCollection* collection = Doc->Data()->Layers();
  TPixelLayer* low = MakeHistoryLayer(collection, TLayerStyle::Pixel, 5, 0);
  TPixelLayer* high = MakeHistoryLayer(collection, TLayerStyle::Pixel, 300005, 1);
  for (TPixelLayer* layer : {low, high}) {
    layer->SetSize(64, 64, TTesselColorFormat::RGBA8);
    layer->AddImpasto();
    Paint(layer, 0, 0, 64, 64, 0xFF000000u | uint32_t(layer->ID()));
  }
  const std::string before = State();
  {
    THistoryAdd add = History->BeginAdd("Both", THistoryEntryKind::Default);
    auto& data = PixelLayerData(*add.Item());
    data.Push(low);
    data.Push(high);
    EXPECT_EQ(data.Count(), 4u);
    EXPECT_TRUE(data.Contains(5, TPixelDataItemContent::Impasto));
    EXPECT_TRUE(data.Contains(300005, TPixelDataItemContent::Pixel));
    Paint(low, 0, 0, 64, 64, 0xFFFFFFFFu);
    Paint(high, 0, 0, 64, 64, 0xFFFFFFFFu);
    TTesselBitmapHelper::Clear(*low->Impasto(), TColorImp8{1, 2, 3});
  }
  ASSERT_TRUE(Undo());
  EXPECT_EQ(State(), before);
}

// The paint engine hands over only the tiles it saved; every other tile keeps its
// newer pixels.
TEST_F(PixelLayerDataTest, ValidOnlyRestoresTheSavedTilesAlone) {
  TPixelLayer* layer = AddPixel("Layer", -1, 128, 64);
  Paint(layer, 0, 0, 128, 64, 0xFF111111u);
  auto* saved = new TTesselTileManager(128, 64, TTesselColorFormat::RGBA8);
  saved->MapTiles(layer->Pixel()->TileManager(), 0, 0, 64, 64, false);
  Paint(layer, 0, 0, 128, 64, 0xFF222222u);
  {
    THistoryAdd add = History->BeginAdd("Stroke", THistoryEntryKind::BrushTool);
    PixelLayerData(*add.Item()).Push(layer->ID(), saved, TPixelDataItemContent::Pixel, TRect{});
  }
  TTesselTileManager::Unref(saved);
  ASSERT_TRUE(Undo());
  uint32_t left = 0, right = 0;
  TTesselBitmapHelper::GetPixel(*layer->Pixel(), 10, 10, &left);
  TTesselBitmapHelper::GetPixel(*layer->Pixel(), 100, 10, &right);
  EXPECT_EQ(left, 0xFF111111u);
  EXPECT_EQ(right, 0xFF222222u);
}

TEST_F(PixelLayerDataTest, FirstPushWinsAndRefusalsAreLogged) {
  TPixelLayer* layer = AddPixel("Layer");
  Paint(layer, 0, 0, 10, 10, 0xFF000001u);
  THistoryItem item;
  auto& data = PixelLayerData(item);
  data.Push(layer);
  TTesselTileManager* first = data.GetData(layer, TPixelDataItemContent::Pixel);
  data.Push(layer, TRect{0, 0, 5, 5});
  EXPECT_EQ(data.GetData(layer, TPixelDataItemContent::Pixel), first);
  EXPECT_FALSE(data.Contains(layer->ID(), TPixelDataItemContent::Impasto));  // no relief, none captured
  Doc->Layer()->NewGroup("Group", TLayerColor::Default(), false, -1);
  data.Push(Doc->Layer()->Active(), TPixelDataItemContent::Pixel);
  data.Push(-1, first, TPixelDataItemContent::Pixel, TRect{});
  data.Push(nullptr, TPixelDataItemContent::Pixel);
  int pushed = 0, tiles = 0;
  for (const auto& line : Logger->Snapshot()) {
    pushed += line.find("Invalid layer pushed") != std::string::npos;
    tiles += line.find("Invalid TileManager pushed") != std::string::npos;
  }
  EXPECT_EQ(pushed, 2);
  EXPECT_EQ(tiles, 1);
}

// Relief pushed for a layer that had none empties the relief again on undo.
TEST_F(PixelLayerDataTest, EmptyBitmapIsEmptiedAgain) {
  TPixelLayer* layer = AddPixel("Layer");
  const std::string before = State();
  {
    THistoryAdd add = History->BeginAdd("Relief", THistoryEntryKind::BrushTool);
    PixelLayerData(*add.Item()).Push(layer, TPixelDataItemContent::Impasto);
    layer->AddImpasto();
  }
  ASSERT_TRUE(layer->HasImpasto());
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(layer->HasImpasto());
  EXPECT_EQ(State(), before);
  ASSERT_TRUE(Redo());
  EXPECT_TRUE(layer->HasImpasto());
}

TEST_F(PixelLayerDataTest, ResizedBitmapGetsItsCapturedSizeBack) {
  TPixelLayer* layer = AddPixel("Layer", -1, 70, 50);
  Paint(layer, 0, 0, 70, 50, 0xFF445566u);
  const std::string before = State();
  {
    THistoryAdd add = History->BeginAdd("Resize", THistoryEntryKind::Default);
    PixelLayerData(*add.Item()).Push(layer);
    LayerProperties(*add.Item()).Push(layer);
    layer->SetSize(200, 20, TTesselColorFormat::RGBA8);
  }
  const std::string after = State();
  ASSERT_TRUE(Undo());
  EXPECT_EQ(State(), before);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(State(), after);
}

// The plug-in host resets one layer from the current item while a filter runs.
TEST_F(PixelLayerDataTest, OneLayerIsPutBackOnRequest) {
  TPixelLayer* layer = AddPixel("Layer", -1, 64, 64);
  TPixelLayer* other = AddPixel("Other", -1, 64, 64);
  Paint(layer, 0, 0, 64, 64, 0xFF010203u);
  const std::string before = BitmapState(layer->Pixel());
  THistoryItem item;
  PixelLayerData(item).Push(layer);
  PixelLayerData(item).Push(other);
  Paint(layer, 0, 0, 32, 32, 0xFFFFFFFFu);
  Paint(other, 0, 0, 32, 32, 0xFFFFFFFFu);
  const std::string otherAfter = BitmapState(other->Pixel());
  PixelLayerData(item).Restore(D(), layer, TPixelDataItemContent::Pixel);
  EXPECT_EQ(BitmapState(layer->Pixel()), before);
  EXPECT_EQ(BitmapState(other->Pixel()), otherAfter);
  PixelLayerData(item).Restore(D(), nullptr, TPixelDataItemContent::Pixel);  // nothing
}

// Properties that change the composed image ask for a recomposition of the old and
// the new place; a name alone asks for nothing.
TEST_F(PixelLayerDataTest, LayerPropertiesReportTheOldAndNewPlace) {
  TPixelLayer* layer = AddPixel("Layer", -1, 20, 20);
  THistoryItem item;
  LayerProperties(item).Push(layer);
  layer->SetLocation(TFloatRect{50, 60, 70, 80});
  item.Restore(D(), nullptr, TRestoreDirection::Back);
  EXPECT_EQ(item.RestoreOptions().Area, (TRect{0, 0, 70, 80}));
  EXPECT_EQ(item.RestoreOptions().RepaintMode, TRestoreRepaintMode::Invalidate);
  layer->SetName("Renamed");
  item.Restore(D(), nullptr, TRestoreDirection::Back);
  EXPECT_TRUE(item.RestoreOptions().Area.IsEmpty());
  EXPECT_EQ(layer->Name(), "Layer");
}

}  // namespace
}  // namespace velvorin
