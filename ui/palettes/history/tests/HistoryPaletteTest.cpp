// The History palette over a real document: the entries, the current one selected,
// a click on an earlier entry steps the document back through the undo command, the
// step buttons and which of them apply.
#include <gtest/gtest.h>

#include "commands/LayerPropertyCommands.h"
#include "document/LayerAccess.h"
#include "ui/controls/SpeedButton.h"
#include "ui/controls/HistoryView.h"
#include "ui/palettes/history/HistoryPalette.h"
#include "ui/palettes/tests/PaletteDocumentTest.h"

namespace velvorin {
namespace {

class HistoryPaletteTest : public testing::PaletteDocumentTest {
 protected:
  void RegisterMore() override { Container->RegisterInstance<IHistoryFrame>(std::make_shared<THistoryFrameAccess>()); }
  void TearDown() override {
    Frame.reset();
    PaletteDocumentTest::TearDown();
  }
  THistoryFrame& Open() {
    Frame = std::make_unique<THistoryFrame>(Container);
    Frame->show();
    Messenger->Send<TDocumentsActiveChangedMessage>(nullptr, -1, Documents->GetActive()->ID());
    testing::ProcessEvents();
    return *Frame;
  }
  // Three steps: opacity 80, 60, 40 of the top layer.
  void ThreeSteps() {
    for (int opacity : {80, 60, 40}) {
      Factory->Execute("SetLayerOpacity",
                       std::make_unique<TSetLayerOpacityCommandParameter>(2, uint8_t(opacity), false));
      Settle();
    }
  }
  uint8_t Opacity() { return Data().Layer()->GetLayer(2)->Opacity(); }

  std::unique_ptr<THistoryFrame> Frame;
};

TEST_F(HistoryPaletteTest, ListsTheEntriesAndSelectsTheCurrentOne) {
  AddDocument();
  Open();
  ThreeSteps();
  ASSERT_EQ(Frame->HistoryView()->count(), 4);  // the opening state and three steps
  EXPECT_EQ(Frame->HistoryView()->currentRow(), 3);
  EXPECT_TRUE(Frame->StepBackBtn()->isEnabled());
  EXPECT_FALSE(Frame->StepForwardBtn()->isEnabled());
  EXPECT_TRUE(Frame->ClearBtn()->isEnabled());
}

TEST_F(HistoryPaletteTest, ChoosingAnEntryStepsTheDocumentThereAndBack) {
  AddDocument();
  Open();
  ThreeSteps();
  Frame->HistoryView()->setCurrentRow(1);
  Settle();
  EXPECT_EQ(Opacity(), 80);
  EXPECT_EQ(Data().History()->EntryIndex(), 1);
  EXPECT_EQ(Frame->HistoryView()->currentRow(), 1);
  EXPECT_TRUE(Frame->StepForwardBtn()->isEnabled());
  Frame->StepForward();
  Settle();
  EXPECT_EQ(Opacity(), 60);
  Frame->StepBack();
  Settle();
  Frame->StepBack();
  Settle();
  EXPECT_EQ(Opacity(), 100);
  EXPECT_FALSE(Frame->StepBackBtn()->isEnabled());
  // Choosing the entry the document is at runs nothing.
  const auto before = Data().History()->EntryIndex();
  Frame->HistoryView()->setCurrentRow(0);
  Settle();
  EXPECT_EQ(Data().History()->EntryIndex(), before);
}

TEST_F(HistoryPaletteTest, ClearLeavesTheCurrentStateOnly) {
  AddDocument();
  Open();
  ThreeSteps();
  Frame->Clear();
  Settle();
  EXPECT_EQ(Frame->HistoryView()->count(), 1);
  EXPECT_FALSE(Frame->ClearBtn()->isEnabled());
  EXPECT_EQ(Opacity(), 40);
}

}  // namespace
}  // namespace velvorin
