// The selector frames against real libraries and messenger: what they list, what
// they send when the user chooses, and how they follow changes of the libraries.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/Thread.h"
#include "platform/ui/tests/TestApplication.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/Presets.h"
#include "presets/previews/BitmapCache.h"
#include "presets/previews/PresetPreview.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "ui/dialogs/presets/tests/PresetScene.h"
#include "tessel/MemoryManager.h"
#include "ui/controls/PresetView.h"
#include "ui/dialogs/presets/PresetSelectorFrame.h"

namespace velvorin::transfer_testing {
namespace {

using Source = TQDLPresetViewItemPreviewSource;

// Fixture that builds the selector frames' services from the shared scene and records every
// selector message the messenger delivers, so each test can check what a frame sends and when it
// stays silent.
class PresetSelectorFrameTest : public PresetSceneTest {
 protected:
  void SetUp() override {
    PresetSceneTest::SetUp();
    // Built after the base SetUp, which is where Facade and Preview are created; before that call
    // those pointers are still empty.
    Services = {Messenger, Facade, Preview};
    // Each preset-selector message appends its id to PresetMessages, so comparing the whole list
    // shows both that a choice was sent once and that building or reselecting sent nothing.
    Messenger->Subscribe<TPresetSelectorChangedMessage>(
        MakeListener<TPresetSelectorChangedMessage>([this](const void*, const TPresetSelectorChangedMessage& M) {
          PresetMessages.push_back(M.Value());
        }));
    // Brush-selector messages carry two ids, kept as a pair; the brush test compares them with
    // (category id, variant id), so first is the category and second the variant.
    Messenger->Subscribe<TBrushesSelectorChangedMessage>(
        MakeListener<TBrushesSelectorChangedMessage>([this](const void*, const TBrushesSelectorChangedMessage& M) {
          BrushMessages.push_back({M.ValueA(), M.ValueB()});
        }));
  }

  // Adds one paper per name to the Paper library, all from the same 16x16 gray tip, and returns
  // the new ids in the order of Names so tests can index them.
  std::vector<TGUID> AddPapers(std::initializer_list<const char*> Names) {
    TPaintCoreBuffer tip = testing::GrayImage(16, 16, 3);
    TPaintCoreBufferHolder holder(tip);
    std::vector<TGUID> ids;
    for (const char* name : Names) ids.push_back(Paper->AddItem(CreateId(), name, tip));
    return ids;
  }
  // Writes one variant XML file per name into a folder named after Category under the brushes
  // folder; the library lists them only after LoadBrushes reads that folder.
  void AddBrushes(const char* Category, std::initializer_list<const char*> Variants) {
    const fs::path folder = BrushesFolder() / Category;
    fs::create_directories(folder);
    for (const char* name : Variants)
      TBrushVariantXMLWriter((folder / (std::string(name) + ".xml")).string())
          .WriteFile(CreateId(), name, DefaultBrushVariantInput(), DefaultBrushVariantPresets(), DefaultBrushSettings());
  }
  // Scans the loaded categories for an exact name match and returns null when there is none, which
  // the callers check before use.
  std::shared_ptr<IBrushCategory> Category(const std::string& Name) {
    for (const auto& category : Brushes->Categories())
      if (category->GetName() == Name) return category;
    return nullptr;
  }
  // Collects the text of every row in row order, so a whole list can be compared in one
  // expectation.
  static std::vector<std::string> Texts(TQDLPresetView& View) {
    std::vector<std::string> texts;
    for (int i = 0; i < View.ItemCount(); ++i) texts.push_back(View.Item(i)->text().toStdString());
    return texts;
  }

  TPresetSelectorServices Services;
  std::vector<TGUID> PresetMessages;
  std::vector<std::pair<TGUID, TGUID>> BrushMessages;
};

TEST_F(PresetSelectorFrameTest, PresetFrameListsTheLibraryAndReportsChoices) {
  const auto ids = AddPapers({"Rough", "Smooth", "Canvas"});
  // The second paper is made active before the frame is built, so the test can see the frame start
  // on the library's active item rather than the first row.
  Paper->SetActiveItem(ids[1]);
  TPresetSelectorFrame frame(Services, TPresetSelectorPreset::Paper, false);
  TQDLPresetView& view = *frame.PresetView();
  EXPECT_EQ(Texts(view), (std::vector<std::string>{"Rough", "Smooth", "Canvas"}));
  EXPECT_EQ(frame.GetValue(), ids[1]);
  EXPECT_EQ(view.GetSelectedID(), ids[1]);
  // Rows ask for their small preview at 22x22.
  EXPECT_EQ(view.Item(0)->Preview(Source::SmallPreview).Size, QSize(22, 22));
  EXPECT_TRUE(PresetMessages.empty());  // building is no choice

  // Selecting a row in the view is a user choice: the frame's value follows it and exactly one
  // message carries ids[2], yet the library's active paper stays ids[1].
  view.SelectItem(ids[2]);
  EXPECT_EQ(frame.GetValue(), ids[2]);
  EXPECT_EQ(PresetMessages, std::vector<TGUID>{ids[2]});
  EXPECT_EQ(Paper->GetActiveItem(), ids[1]);  // the library is left alone

  frame.SetViewStyle(TQDLPresetViewStyle::Detailed);  // no stroke thumbnails for papers
  EXPECT_EQ(frame.GetViewStyle(), TQDLPresetViewStyle::List);
  // Icons is accepted as asked, so only Detailed falls back to List for a paper frame.
  frame.SetViewStyle(TQDLPresetViewStyle::Icons);
  EXPECT_EQ(frame.GetViewStyle(), TQDLPresetViewStyle::Icons);
}

TEST_F(PresetSelectorFrameTest, PresetFrameFollowsTheLibrary) {
  const auto ids = AddPapers({"Rough", "Smooth"});
  Paper->SetActiveItem(ids[1]);
  TPresetSelectorFrame frame(Services, TPresetSelectorPreset::Paper, true);
  TQDLPresetView& view = *frame.PresetView();
  // An added item keeps the selection.
  const auto added = AddPapers({"Canvas"});
  // The frame was open before "Canvas" was added and grows from 2 to 3 rows without being rebuilt.
  EXPECT_EQ(view.ItemCount(), 3);
  EXPECT_EQ(view.GetSelectedID(), ids[1]);
  // A rename in the library changes the text of its row in place.
  Paper->GetItem(ids[0])->SetName("Coarse");
  EXPECT_EQ(view.Item(0)->text(), QStringLiteral("Coarse"));
  // Here the direction is reversed: a change of the library's active item does move the view's
  // selection.
  Paper->SetActiveItem(added[0]);
  EXPECT_EQ(view.GetSelectedID(), added[0]);
  // Deleting the selected first item selects the new first item.
  view.SelectItem(ids[0]);
  // Removing the selected row 0 leaves two rows; the selection lands on ids[1], which is now row
  // 0.
  Paper->RemoveItem(ids[0]);
  EXPECT_EQ(view.ItemCount(), 2);
  EXPECT_EQ(view.GetSelectedID(), ids[1]);
}

TEST_F(PresetSelectorFrameTest, ABrushesPresetFrameIsEmpty) {
  AddPapers({"Rough"});
  // Even with a paper in the library, a frame of the Brushes kind lists nothing and its value is
  // the empty id.
  TPresetSelectorFrame frame(Services, TPresetSelectorPreset::Brushes, true);
  EXPECT_EQ(frame.PresetView()->ItemCount(), 0);
  EXPECT_EQ(frame.GetValue(), TGUID{});
}

TEST_F(PresetSelectorFrameTest, BrushFrameMovesTheVariantListWithTheCategory) {
  AddBrushes("Pencils", {"HB", "2B"});
  AddBrushes("Oils", {"Flat", "Round", "Knife", "Fan", "Filbert"});
  // One load reads both category folders written above.
  Brushes->LoadBrushes(BrushesFolder().string());
  const auto pencils = Category("Pencils"), oils = Category("Oils");
  ASSERT_TRUE(pencils && oils);
  Brushes->SetActiveCategory(pencils->Id());
  // Oils gets its own active variant, index 3, while pencils is the active category; the frame
  // must pick that variant up when oils is chosen later.
  oils->SetActiveVariant(oils->Variants()[3]->Id());
  TBrushSelectorFrame frame(Services, true);
  EXPECT_EQ(frame.GetCategory(), pencils->Id());
  EXPECT_EQ(frame.VariantView()->ItemCount(), 2);

  // Choosing a category refills the variant view with that category's five variants and selects
  // the category's own active variant, sending one (category, variant) message.
  frame.CategoryView()->SelectItem(oils->Id());
  EXPECT_EQ(frame.VariantView()->ItemCount(), 5);
  EXPECT_EQ(frame.GetVariant(), oils->Variants()[3]->Id());
  ASSERT_EQ(BrushMessages.size(), 1u);
  EXPECT_EQ(BrushMessages[0], std::make_pair(oils->Id(), oils->Variants()[3]->Id()));
  frame.CategoryView()->SelectItem(oils->Id());  // the same category again
  // Reselecting the current category sends no second message.
  EXPECT_EQ(BrushMessages.size(), 1u);
  EXPECT_EQ(Brushes->GetActiveCategory(), pencils->Id());  // the library is left alone

  // Deleting the third of five variants leaves four and selects the second.
  frame.VariantView()->SelectItem(oils->Variants()[2]->Id());
  // Worked case: row 2 of 5 is selected and removed; 4 rows remain and the current row becomes 1,
  // the one before it.
  Brushes->RemoveVariant(oils->Variants()[2]->Id());
  EXPECT_EQ(frame.VariantView()->ItemCount(), 4);
  EXPECT_EQ(frame.VariantView()->currentRow(), 1);

  // Detailed is kept for the variant view, while the category view below falls back to List.
  frame.SetVariantViewStyle(TQDLPresetViewStyle::Detailed);
  EXPECT_EQ(frame.GetVariantViewStyle(), TQDLPresetViewStyle::Detailed);  // stroke thumbnails for variants
  frame.SetCategoryViewStyle(TQDLPresetViewStyle::Detailed);
  EXPECT_EQ(frame.GetCategoryViewStyle(), TQDLPresetViewStyle::List);
}

// The variant list with stroke thumbnails opens at once over plain pages; the strokes
// are painted off the main thread, arrive while events are served and stay in the
// preview cache, so the next opening draws nothing. Closing it while strokes are being
// painted is safe.
TEST_F(PresetSelectorFrameTest, StrokeThumbnailsFillInAfterTheListOpensAndAreCached) {
  // Registers the test's thread as the main thread before any frame is built, since painted
  // strokes are handed back to it.
  SetMainThread();
  // The strokes are painted on pages of the tile engine.
  TTesselMemoryManager memory;
  // The cast happens before the shift: 128 << 20 is 134,217,728 bytes, a 128 MiB cap.
  memory.SetMaxMemoryByte(int64_t(128) << 20);
  // Swap files go under the test's private root with the name "Swap".
  memory.SetTempDir(Root.string());
  memory.SetTempName("Swap");
  memory.Initialize(TTesselMemoryManagerAllocator::Default);
  AddBrushes("Oils", {"Flat", "Round", "Knife", "Fan", "Filbert", "Rigger"});
  Brushes->LoadBrushes(BrushesFolder().string());
  const auto oils = Category("Oils");
  ASSERT_TRUE(oils);
  Brushes->SetActiveCategory(oils->Id());
  // Pumps Qt events until the view has no pending previews, giving up after 30 seconds; the result
  // says whether all strokes arrived in time.
  auto waitForStrokes = [](TQDLPresetView& View) {
    return WaitServingFor(
        [&View] {
          // Finished strokes reach the view through the event loop, so without this call
          // PendingPreviews would never drop.
          QCoreApplication::processEvents();
          return View.PendingPreviews() == 0;
        },
        std::chrono::seconds(30));
  };
  QImage stroke;
  {
    TBrushSelectorFrame frame(Services, true);
    frame.SetVariantViewStyle(TQDLPresetViewStyle::Detailed);
    TQDLPresetView& view = *frame.VariantView();
    ASSERT_EQ(view.ItemCount(), 6);
    // The big-preview placeholder is copied first so that what arrives later can be compared
    // against it.
    const QImage page = view.PreviewPlaceholders[size_t(Source::BigPreview)];
    ASSERT_FALSE(page.isNull());
    // Six variants give at least six pending previews right after opening, and item 0 still shows
    // the placeholder.
    EXPECT_GE(view.PendingPreviews(), 6) << "the list is there before its strokes";
    EXPECT_EQ(view.Item(0)->Preview(Source::BigPreview).Bitmap, page);
    ASSERT_TRUE(waitForStrokes(view));
    // Kept after this frame closes, to compare with what the second opening shows.
    stroke = view.Item(0)->Preview(Source::BigPreview).Bitmap;
    EXPECT_EQ(stroke.size(), page.size());
    EXPECT_NE(stroke, page) << "a stroke is painted on the page";
    // The stores reach the cache through the main thread.
    CheckSynchronize();
  }
  {
    // The second frame uses the same Cache; its first item must equal the stroke kept from the
    // first opening.
    TBrushSelectorFrame frame(Services, true);
    frame.SetVariantViewStyle(TQDLPresetViewStyle::Detailed);
    TQDLPresetView& view = *frame.VariantView();
    ASSERT_TRUE(waitForStrokes(view));
    EXPECT_EQ(view.Item(0)->Preview(Source::BigPreview).Bitmap, stroke) << "from the cache";
  }
  // Closed at once, with strokes under way.
  Cache->Clear();
  {
    // Because the cache was cleared, this frame starts painting strokes again and is destroyed
    // after a single event pass; the calls after the block then drain the work still under way.
    TBrushSelectorFrame frame(Services, true);
    frame.SetVariantViewStyle(TQDLPresetViewStyle::Detailed);
    QCoreApplication::processEvents();
  }
  CheckSynchronize();
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace velvorin::transfer_testing
