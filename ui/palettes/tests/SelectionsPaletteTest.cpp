// The Selections palette over a real document: the saved selections with pictures of
// their masks, choosing one makes it active, and new, save, load and delete go
// through the document commands.
#include <gtest/gtest.h>

#include "document/SelectionAccess.h"
#include "document/Selections.h"
#include "ui/controls/SpeedButton.h"
#include "ui/palettes/SelectionsPalette.h"
#include "ui/palettes/tests/PaletteDocumentTest.h"

namespace velvorin {
namespace {

class SelectionsPaletteTest : public testing::PaletteDocumentTest {
 protected:
  void RegisterMore() override {
    Container->RegisterInstance<ISelectionsFrame>(std::make_shared<TSelectionsFrameAccess>());
  }
  void TearDown() override {
    Frame.reset();
    PaletteDocumentTest::TearDown();
  }
  void Open() {
    Frame = std::make_unique<TSelectionsFrame>(Container);
    Frame->show();
    Messenger->Send<TDocumentsActiveChangedMessage>(nullptr, -1, Documents->GetActive()->ID());
    testing::ProcessEvents();
  }
  std::unique_ptr<TSelectionsFrame> Frame;
};

TEST_F(SelectionsPaletteTest, SavedSelectionsAreListedChosenAndChangedThroughTheCommands) {
  TDocumentData& data = AddDocument(100, 50, 0);
  Open();
  EXPECT_EQ(Frame->SelectionView()->count(), 0);
  EXPECT_FALSE(Frame->Btn("LoadBtn")->isEnabled());
  EXPECT_FALSE(Frame->Btn("SaveBtn")->isEnabled());  // no current selection
  EXPECT_TRUE(Frame->Btn("NewBtn")->isEnabled());

  data.Selection()->CreateMask(TRect{10, 10, 40, 30}, TColorGray16{32768});
  Frame->Update(-1, {TFrameUpdateOption::AllItems});
  EXPECT_TRUE(Frame->Btn("SaveBtn")->isEnabled());
  Frame->SaveSelection();
  Settle();
  ASSERT_EQ(Frame->SelectionView()->count(), 1);
  EXPECT_EQ(Frame->SelectionView()->item(0)->text(), "Selection 1");
  // The picture shows the mask white where it selects.
  const QImage picture = RenderSelectionThumbnail(data, data.Selections()->Get(0)->ID(), TSize{26, 26});
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(26, 13));
  EXPECT_EQ(picture.pixelColor(6, 5), QColor(255, 255, 255));
  EXPECT_EQ(picture.pixelColor(20, 10), QColor(0, 0, 0));

  Frame->NewSelection();
  Settle();
  ASSERT_EQ(Frame->SelectionView()->count(), 2);
  EXPECT_EQ(Frame->SelectionView()->item(1)->text(), "Selection 2");
  Frame->SelectionView()->setCurrentRow(0);
  EXPECT_EQ(data.Selections()->ActiveIndex(), 0);
  Frame->DeleteSelection();
  Settle();
  EXPECT_EQ(Frame->SelectionView()->count(), 1);
  EXPECT_EQ(data.Selections()->Count(), 1);
}

}  // namespace
}  // namespace velvorin
