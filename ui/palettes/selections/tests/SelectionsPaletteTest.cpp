// The Selections palette over a real document: the saved selections with pictures of
// their masks, choosing one makes it active, and new, save, load and delete go
// through the document commands.
#include <gtest/gtest.h>

#include "document/SelectionAccess.h"
#include "document/Selections.h"
#include "ui/controls/SelectionView.h"
#include "ui/controls/SpeedButton.h"
#include "ui/palettes/PaletteOptionsForm.h"
#include "ui/palettes/selections/SelectionsPalette.h"
#include "testing/SilentDialogs.h"
#include <QMouseEvent>
#include <QAbstractButton>
#include <QRadioButton>
#include "ui/palettes/tests/PaletteDocumentTest.h"

namespace velvorin {
namespace {

class SelectionsPaletteTest : public testing::PaletteDocumentTest {
 protected:
  // Confirmation questions go to this object, which records each question and replies with Answer.
  std::shared_ptr<IDialogs> MakeDialogs() override { return Dialogs; }
  std::shared_ptr<testing::TAnsweringDialogs> Dialogs = std::make_shared<testing::TAnsweringDialogs>();
  void RegisterMore() override {
    // Lets the document commands call back into the frame through TLiveFrame.
    Container->RegisterInstance<ISelectionsFrame>(std::make_shared<TSelectionsFrameAccess>());
  }
  // The frame is destroyed first, while the base fixture's container and documents are still in
  // place.
  void TearDown() override {
    Frame.reset();
    PaletteDocumentTest::TearDown();
  }
  void Open() {
    Frame = std::make_unique<TSelectionsFrame>(Container);
    Frame->show();
    // Moves the frame from no document to the active one. ProcessEvents then lets the handed-over
    // switch and rebuild run.
    Messenger->Send<TDocumentsActiveChangedMessage>(nullptr, -1, Documents->GetActive()->ID());
    testing::ProcessEvents();
  }
  std::unique_ptr<TSelectionsFrame> Frame;
};

TEST_F(SelectionsPaletteTest, SavedSelectionsAreListedChosenAndChangedThroughTheCommands) {
  TDocumentData& data = AddDocument(100, 50, 0);
  Open();
  // There are no saved selections yet, so Load is off. New needs only the document.
  EXPECT_EQ(Frame->SelectionView()->ItemCount(), 0);
  EXPECT_FALSE(Frame->Btn("LoadBtn")->isEnabled());
  EXPECT_FALSE(Frame->Btn("SaveBtn")->isEnabled());  // no current selection
  EXPECT_TRUE(Frame->Btn("NewBtn")->isEnabled());

  data.Selection()->CreateMask(TRect{10, 10, 40, 30}, TColorGray16{32768});
  // The mask is created outside any command, so the frame is told directly to read the buttons
  // again.
  Frame->Update(-1, {TFrameUpdateOption::AllItems});
  EXPECT_TRUE(Frame->Btn("SaveBtn")->isEnabled());
  Frame->SaveSelection();
  // Settle lets the command and the frame's Update callback finish before the rows are read.
  Settle();
  ASSERT_EQ(Frame->SelectionView()->ItemCount(), 1);
  EXPECT_EQ(Frame->SelectionView()->Item(0)->text(0), "Selection 1");
  // The row's thumbnail fits the row and keeps the document's shape.
  EXPECT_EQ(Frame->SelectionView()->Item(0)->Thumbnail().size(), QSize(52, 26));
  // The picture shows the mask white where it selects.
  const QImage picture = RenderSelectionThumbnail(data, data.Selections()->Get(0)->ID(), TSize{26, 26});
  ASSERT_FALSE(picture.isNull());
  // A 100 x 50 document in a 26 x 26 bound gives 26 x 13. The mask at {10, 10, 40, 30} lands near
  // {2, 2, 10, 7}, so (6, 5) is inside it and (20, 10) is outside.
  EXPECT_EQ(picture.size(), QSize(26, 13));
  EXPECT_EQ(picture.pixelColor(6, 5), QColor(255, 255, 255));
  EXPECT_EQ(picture.pixelColor(20, 10), QColor(0, 0, 0));

  Frame->NewSelection();
  Settle();
  ASSERT_EQ(Frame->SelectionView()->ItemCount(), 2);
  // The second name takes the number after the count of saved selections so far.
  EXPECT_EQ(Frame->SelectionView()->Item(1)->text(0), "Selection 2");
  // Selecting row 0 goes through OnChange and RowChanged and sets the document's active index.
  Frame->SelectionView()->SelectItem(Frame->SelectionView()->Item(0));
  EXPECT_EQ(data.Selections()->ActiveIndex(), 0);
  // Deleting asks first; No keeps the selection.
  Dialogs->Answer = mrNo;
  Frame->DeleteSelection();
  Settle();
  // The question names the active saved selection, which is row 0 here.
  EXPECT_EQ(Dialogs->Questions, (std::vector<std::string>{"Delete the selection \"Selection 1\"?"}));
  EXPECT_EQ(data.Selections()->Count(), 2);
  Dialogs->Answer = mrYes;
  Frame->DeleteSelection();
  Settle();
  EXPECT_EQ(Frame->SelectionView()->ItemCount(), 1);
  EXPECT_EQ(data.Selections()->Count(), 1);
}

// Big gives rows 40 high, and the session stores the size by its name.
TEST_F(SelectionsPaletteTest, TheOptionsChangeTheThumbnailSize) {
  AddDocument();
  Open();
  Frame->SetThumbnailSize(TThumbnailSize::Big);
  EXPECT_EQ(Frame->SelectionView()->ItemHeight(), 40);
  TSessionValues values;
  ASSERT_TRUE(Frame->SaveSession(&values));
  EXPECT_EQ(values["Selections.ThumbnailSize"], "Big");
  TThumbnailOptionsForm form(QStringLiteral("Selections Palette Options"));
  EXPECT_EQ(form.ThumbnailSize(), TThumbnailSize::Default) << "unless told otherwise";
  // A mouse release on a size picture alone is enough to check that size's radio button.
  QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(form.Glyph(TThumbnailSize::Small), &click);
  EXPECT_TRUE(form.SizeBtn(TThumbnailSize::Small)->isChecked()) << "a picture chooses its size";
  EXPECT_EQ(form.ThumbnailSize(), TThumbnailSize::Small);
}

// The window keeps its size: at least the group and the two buttons' room, never resized.
TEST_F(SelectionsPaletteTest, TheOptionsWindowHasAFixedSizeAndWideButtons) {
  TThumbnailOptionsForm form(QStringLiteral("Selections Palette Options"));
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), "Selections Palette Options");
  EXPECT_GE(form.width(), 247);
  EXPECT_GE(form.height(), 177);
  EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "not resizable";
  const QList<QAbstractButton*> buttons = form.findChildren<QAbstractButton*>(Qt::FindChildrenRecursively);
  int wide = 0;
  for (QAbstractButton* button : buttons)
    if (!qobject_cast<QRadioButton*>(button)) {
      EXPECT_GE(button->width(), 100) << button->text().toStdString();
      ++wide;
    }
  EXPECT_EQ(wide, 2) << "OK and Cancel";
  // The picture sides for Small, Default and Big, indexed by each enum value.
  const int sides[] = {28, 36, 44};
  for (TThumbnailSize size : {TThumbnailSize::Small, TThumbnailSize::Default, TThumbnailSize::Big})
    EXPECT_EQ(form.Glyph(size)->size(), QSize(sides[int(size)], sides[int(size)]));
}

}  // namespace
}  // namespace velvorin
