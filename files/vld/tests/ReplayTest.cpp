// A recording made by operations on a document, saved as a VLE file, loaded and
// replayed, makes a new document with the same layers.
#include <gtest/gtest.h>

#include "files/events/Loader.h"
#include "files/events/Player.h"
#include "files/events/Saver.h"
#include "files/events/tests/EventsFakes.h"
#include "files/vld/tests/VLDTestSupport.h"
#include "services/Messenger.h"

namespace velvorin::vld_testing {
namespace {

// The documents the replayed operations work on.
struct TWorkspace {
  // Replaced by the new-document executor and drawn into by the fill executor.
  std::unique_ptr<TDocumentData> Document;
};

// Builds a document of the item's name and size with a white background and a transparent RGBA8
// layer named Paint, so two layers exist for the fills to target.
class TNewDocumentExecutor : public IEventsExecutor {
 public:
  explicit TNewDocumentExecutor(TWorkspace& Space) : FSpace(Space) {}
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  // Accepts only the new-document test item, which lets both executors be registered side by side.
  bool CanExecute(TEventsItem* Item) override { return dynamic_cast<TNewDocumentTestItem*>(Item) != nullptr; }
  bool Execute(TEventsItem* Item) override {
    auto* item = static_cast<TNewDocumentTestItem*>(Item);
    // Any document already in the workspace is destroyed and replaced.
    FSpace.Document = std::make_unique<TDocumentData>(item->FName, item->FWidth, item->FHeight, 72,
                                                      TTesselColorMode::RGB8, "New", 10, false, "Velvorin");
    FSpace.Document->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    FSpace.Document->Layer()->NewPixel("Paint", item->FWidth, item->FHeight, TTesselColorFormat::RGBA8,
                                       TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(), TTesselBlendMode::Blend,
                                       false, -1);
    return true;
  }

 private:
  TWorkspace& FSpace;
};

class TFillRectExecutor : public IEventsExecutor {
 public:
  explicit TFillRectExecutor(TWorkspace& Space) : FSpace(Space) {}
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override { return dynamic_cast<TFillRectTestItem*>(Item) != nullptr; }
  bool Execute(TEventsItem* Item) override {
    auto* item = static_cast<TFillRectTestItem*>(Item);
    // Fails rather than draws when there is no document yet, or when no layer comes back for the
    // item's index.
    TPixelLayer* layer = FSpace.Document ? FSpace.Document->Layer()->GetLayer(item->FLayerIndex) : nullptr;
    if (!layer) return false;
    // The item's rectangle is converted to a TRect, whose edges go to FillRect8 as they are.
    const TRect r = TEventsRectHelper::ToRect(item->FRect);
    TTesselBitmapHelper::FillRect8(*layer->Pixel(), r.Left, r.Top, r.Right, r.Bottom, item->FColor);
    return true;
  }

 private:
  TWorkspace& FSpace;
};

// One BitmapState string per layer in index order. Two documents compare equal only with the same
// layer count and matching states layer by layer.
std::vector<std::string> LayerHashes(TDocumentData& Doc) {
  std::vector<std::string> hashes;
  for (int32_t i = 0; i < Doc.Layer()->Count(); ++i)
    hashes.push_back(history_testing::BitmapState(Doc.Layer()->GetLayer(i)->Pixel()));
  return hashes;
}

TEST_F(VLDTest, RecordedOperationsReplayIntoAnEqualDocument) {
  // Two workspaces, each driven by its own executors, so the replay builds a new document without
  // touching the original.
  TWorkspace original, replayed;
  TNewDocumentExecutor newOriginal(original);
  TFillRectExecutor fillOriginal(original);
  // Each operation is carried out and then kept in the document's event list, as the
  // command factory does.
  auto perform = [&](IEventsExecutor& Executor, std::unique_ptr<TEventsItem> Item) {
    ASSERT_TRUE(Executor.Execute(Item.get()));
    original.Document->Events()->Add(std::move(Item));
  };
  // Four operations: the new document, then three fills. The last two overlap on layer 1 (from
  // 10,12 to 20,20), so replaying them out of order would change the result.
  perform(newOriginal, NewDocumentItem("Recorded", 96, 64));
  perform(fillOriginal, FillRectItem(0, TRect{4, 4, 40, 30}, 0xFF203040));
  perform(fillOriginal, FillRectItem(1, TRect{10, 12, 90, 60}, 0x80FF8000));
  perform(fillOriginal, FillRectItem(1, TRect{0, 0, 20, 20}, 0xFF0000FF));

  const std::string file = PathOf("strokes.vle");
  TEventsSaver saver(std::make_shared<recording_testing::TFakeProgress>(),
                     std::make_shared<recording_testing::TFakeLocalization>(), nullptr);
  // Saved with a history value of 4 and no protection; the loader must hand back that same value.
  ASSERT_TRUE(saver.SaveToFile(original.Document->Events(), 4, file, TEventsProtectionKind::None, false));

  TEvents loaded;
  int32_t history = 0;
  TEventsLoader loader(std::make_shared<recording_testing::TFakeDialogs>(),
                       std::make_shared<recording_testing::TFakeProgress>(),
                       std::make_shared<recording_testing::TFakeLocalization>());
  ASSERT_TRUE(loader.LoadFromFile(file, &loaded, history));
  EXPECT_EQ(history, 4);
  // All four items must come back, the new-document item included.
  ASSERT_EQ(loaded.Count(), 4);

  // The replay executors are registered in the container given to the player, and they write only
  // into the replayed workspace.
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<IEventsExecutor>(std::make_shared<TNewDocumentExecutor>(replayed));
  container->RegisterInstance<IEventsExecutor>(std::make_shared<TFillRectExecutor>(replayed));
  container->Build();
  TEventsPlayer player(container, std::make_shared<TMessenger>());
  // Plays the loaded items with the history value read from the file.
  ASSERT_TRUE(player.Play(&loaded, history));
  EXPECT_EQ(player.GetStatistics().Played, 4);
  ASSERT_TRUE(replayed.Document);
  EXPECT_EQ(LayerHashes(*replayed.Document), LayerHashes(*original.Document));
  // Both documents are released inside the test body, so their tiles go back before the fixture
  // tears down.
  replayed.Document.reset();
  original.Document.reset();
}

}  // namespace
}  // namespace velvorin::vld_testing
