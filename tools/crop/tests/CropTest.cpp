// A crop cuts real documents to the part of the frame inside the canvas, never
// enlarges it, records one undo step that gives back the size, the background pixels,
// the layer positions and the selection, and one events item that replays with its
// recorded fill colour; a frame reaching less than 2 x 2 pixels into the canvas is
// refused before anything is recorded.
#include "tools/crop/Crop.h"

#include "commands/tests/CommandFakes.h"
#include "document/history/History.h"
#include "files/events/Events.h"
#include "files/events/Factory.h"
#include "tessel/BitmapHelper.h"
#include "tools/EventsItem.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin::tool_testing {
namespace {

// A 200 x 100 white document with a one-pixel marker and a 10 x 10 layer at (160, 30). The history
// is started once, so before any crop it holds exactly one entry.
class CropTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // Registers the crop events item type, so the crop can record its item and the replay can read
    // it back.
    RegisterEventsItem<TCropToolEventsItem>(GetToolEventsItemType(TToolEventsID::Crop));
    Doc = NewDocument(200, 100);
    Doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    // A marker pixel on the background at (150, 20) and a small layer at (160, 30).
    const TColorRGB8 marker{1, 2, 3};
    // Writes the single pixel at (150, 20); the crop that starts there must move it to (0, 0).
    TTesselBitmapHelper::WriteRect(*Background()->Pixel(), 150, 20, 151, 21, &marker);
    Small = AddPixel(*Doc, "Small", -1, 10, 10);
    Small->SetLocation(TFloatRect{160, 30, 170, 40});
    Doc->History()->Start("New");
    Window = OpenWindow(Doc.get(), false);
  }
  TPixelLayer* Background() { return Doc->Layer()->GetLayer(0); }
  // A new TCropToolCrop is built with the fixture's fakes on each call; the fill defaults to
  // black.
  TToolResult Crop(const TRect& Bounds, TColorRGB8 Fill = {0, 0, 0}) {
    TCropToolCrop crop(Documents, Check, Frames, Progress, Localization);
    return crop.Crop(Window->ID(), Bounds, Fill);
  }
  TColorRGB8 BackgroundAt(int32_t X, int32_t Y) {
    TColorRGB8 c{};
    TTesselBitmapHelper::GetPixel(*Background()->Pixel(), X, Y, &c);
    return c;
  }

  std::shared_ptr<TViewerWindow> Window;
  TPixelLayer* Small = nullptr;
  std::shared_ptr<command_testing::TFakeCheck> Check = std::make_shared<command_testing::TFakeCheck>();
  std::shared_ptr<TCountingFrames> Frames = std::make_shared<TCountingFrames>();
  std::shared_ptr<command_testing::TFakeProgress> Progress = std::make_shared<command_testing::TFakeProgress>();
  std::shared_ptr<command_testing::TFakeLocalization> Localization =
      std::make_shared<command_testing::TFakeLocalization>();
};

TEST_F(CropTest, FrameReachingOverTheTopLeftKeepsTheOrigin) {
  // The frame clipped to the canvas is 0,0,100,80, so the size becomes 100 x 80 and, with the
  // origin unchanged, the layer stays at 160. Progress is shown and hidden once, and the last
  // window update is a resize.
  ASSERT_EQ(Crop(TRect{-50, -50, 100, 80}), TToolResult::Ok);
  EXPECT_EQ(Doc->Width(), 100);
  EXPECT_EQ(Doc->Height(), 80);
  EXPECT_EQ(Small->Location().Left, 160);
  EXPECT_TRUE(Doc->Modified());
  EXPECT_EQ(Progress->FShown.load(), 1);
  EXPECT_EQ(Progress->FHidden.load(), 1);
  ASSERT_FALSE(Window->Updates.empty());
  EXPECT_EQ(Window->Updates.back().Option, TDocumentUpdateOption::Resize);
}

TEST_F(CropTest, FrameReachingOverTheBottomRightMovesTheContent) {
  // Clipping 150,20,400,300 to 200 x 100 leaves 150..200 by 20..100, which is 50 x 80. Content
  // shifts by (-150, -20): the marker lands at (0, 0) and the layer at 160-150 = 10, 30-20 = 10.
  ASSERT_EQ(Crop(TRect{150, 20, 400, 300}), TToolResult::Ok);
  EXPECT_EQ(Doc->Width(), 50);
  EXPECT_EQ(Doc->Height(), 80);
  const TColorRGB8 c = BackgroundAt(0, 0);
  // The marker was written as {1, 2, 3} and reads back with B 1 and R 3.
  EXPECT_EQ(c.B, 1);
  EXPECT_EQ(c.R, 3);
  EXPECT_EQ(Small->Location().Left, 10);
  EXPECT_EQ(Small->Location().Top, 10);
}

TEST_F(CropTest, UndoGivesBackSizePixelsPositionsAndSelection) {
  // A half-strength selection mask, which the crop removes and undo must bring back.
  Doc->Selection()->CreateMask(TRect{5, 5, 50, 50}, TColorGray16(32768));
  ASSERT_EQ(Crop(TRect{150, 20, 400, 300}), TToolResult::Ok);
  EXPECT_FALSE(Doc->Selection()->IsPresent()) << "the crop removes the active selection";
  THistoryEntry* entry = Doc->History()->Entries(Doc->History()->EntryIndex());
  EXPECT_EQ(entry->Kind(), THistoryEntryKind::CropTool);
  THistoryItemRestoreOptions options;
  // One step back restores the 200 x 100 size, the marker at (150, 20), white at (0, 0), the layer
  // at 160 and the selection at 5.
  ASSERT_TRUE(Doc->History()->StepBack(options));
  EXPECT_EQ(Doc->Width(), 200);
  EXPECT_EQ(Doc->Height(), 100);
  EXPECT_EQ(BackgroundAt(150, 20).R, 3);
  EXPECT_EQ(BackgroundAt(0, 0).R, 255);
  EXPECT_EQ(Doc->Layer()->GetLayer(1)->Location().Left, 160);
  ASSERT_TRUE(Doc->Selection()->IsPresent());
  EXPECT_EQ(Doc->Selection()->Location().Left, 5);
}

TEST_F(CropTest, FramesOutsideOrTooThinAreRefusedAndRecordNothing) {
  // Inside the canvas these frames are 1 wide, 0 wide, 0 wide and 1 tall; each fails the 2 x 2
  // minimum.
  for (const TRect& frame : {TRect{199, 0, 300, 50}, TRect{-10, -10, 0, 50}, TRect{200, 0, 300, 50},
                             TRect{0, 99, 50, 150}}) {
    EXPECT_EQ(Crop(frame), TToolResult::Invalid);
  }
  // With the fake memory limit at 10 bytes, even a valid 50 x 50 crop is refused.
  Check->FMemoryLimit = 10;
  EXPECT_EQ(Crop(TRect{0, 0, 50, 50}), TToolResult::NotEnoughMemory);
  // None of the refused crops added a history entry or an events item, or changed the size.
  EXPECT_EQ(Doc->History()->EntryCount(), 1);
  EXPECT_EQ(Doc->Events()->Count(), 0);
  EXPECT_EQ(Doc->Width(), 200);
  TCropToolCrop crop(Documents, Check, Frames, Progress, Localization);
  EXPECT_FALSE(crop.IsValid(Window->ID() + 5, TRect{0, 0, 50, 50}));
  // A frame from 198 to 2 down reaches exactly 2 x 2 into the canvas and passes. An unknown window
  // id does not.
  EXPECT_TRUE(crop.IsValid(Window->ID(), TRect{198, 0, 300, 2}));
}

TEST_F(CropTest, WholeCanvasRecordsButChangesNothing) {
  // The clipped frame equals the canvas, yet an entry and an item are still recorded; the document
  // is not marked modified and the window gets no update.
  ASSERT_EQ(Crop(TRect{-5, -5, 300, 300}), TToolResult::Ok);
  EXPECT_EQ(Doc->History()->EntryCount(), 2);
  EXPECT_EQ(Doc->Events()->Count(), 1);
  EXPECT_FALSE(Doc->Modified());
  EXPECT_TRUE(Window->Updates.empty());
}

TEST_F(CropTest, ReplayUsesTheRecordedFillColour) {
  // The item stores the frame as given, unclipped, together with the fill {9, 8, 7}.
  ASSERT_EQ(Crop(TRect{150, 20, 400, 300}, TColorRGB8{9, 8, 7}), TToolResult::Ok);
  auto* item = dynamic_cast<TCropToolEventsItem*>(Doc->Events()->GetItem(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(TEventsRectHelper::ToRect(item->FBounds), (TRect{150, 20, 400, 300}));
  EXPECT_EQ(TEventsColorRGB8Helper::ToColor(item->FFillColor).B, 9);

  // A second 200 x 100 document receives the replay, is cut to 50 wide and records its own item
  // with the same fill (R 7).
  auto other = NewDocument(200, 100);
  other->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  other->History()->Start("New");
  OpenWindow(other.get(), false);
  TCropToolEventsExecutor executor(Documents, Check, Progress, Localization, Frames);
  EXPECT_TRUE(executor.GetOptions().Contains(TEventsExecutorOption::ReleaseItemAfterExecute));
  ASSERT_TRUE(executor.CanExecute(item));
  EXPECT_TRUE(executor.Execute(item));
  EXPECT_EQ(other->Width(), 50);
  ASSERT_EQ(other->Events()->Count(), 1);
  auto* replayed = dynamic_cast<TCropToolEventsItem*>(other->Events()->GetItem(0));
  EXPECT_EQ(TEventsColorRGB8Helper::ToColor(replayed->FFillColor).R, 7);
  // Once the windows are released there is no document to crop, so executing the item fails.
  ReleaseWindows();
  EXPECT_FALSE(executor.Execute(item));
}

}  // namespace
}  // namespace velvorin::tool_testing
