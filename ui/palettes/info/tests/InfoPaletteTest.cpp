// The Info palette over a real document: size, position, colour under the pointer and
// selection read-outs, lengths in the chosen unit, and the session keys.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "document/LayerAccess.h"
#include "presets/history/ColorsHistory.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/ColorSetView.h"
#include "ui/palettes/colorset/ColorSetPalette.h"
#include "ui/palettes/colors/ColorsPalette.h"
#include "ui/palettes/info/InfoPalette.h"
#include "ui/palettes/PaletteOptionsForm.h"
#include "ui/palettes/tests/PaletteDocumentTest.h"

namespace velvorin {
namespace {

class InfoPaletteTest : public testing::PaletteDocumentTest {
 protected:
  // The access object is what IInfoFrame callers reach; it forwards to whichever frame registered
  // itself. The history feeds the colour set's recent swatches.
  void RegisterMore() override {
    Container->RegisterInstance<IInfoFrame>(std::make_shared<TInfoFrameAccess>());
    Container->RegisterInstance<IColorsHistory>(History);
  }
  // The frame subscribed to the messenger and holds services from Container, so it goes before the
  // base fixture's own teardown.
  void TearDown() override {
    Frame.reset();
    PaletteDocumentTest::TearDown();
  }
  void Open() {
    Frame = std::make_unique<TInfoFrame>(Container);
    Frame->show();
    // Old id -1, new id the active document's. Events are processed afterwards so the frame has
    // handled the message before any check.
    Messenger->Send<TDocumentsActiveChangedMessage>(nullptr, -1, Documents->GetActive()->ID());
    testing::ProcessEvents();
  }
  std::unique_ptr<TInfoFrame> Frame;
  std::shared_ptr<TColorsHistory> History = std::make_shared<TColorsHistory>(Messenger);
};

TEST_F(InfoPaletteTest, ReadOutsFollowTheDocumentAndThePointer) {
  TDocumentData& data = AddDocument(120, 90, 1);
  TTesselBitmapHelper::FillRect8(*data.Layer()->GetLayer(1)->Pixel(), 0, 0, 60, 90, 0xFF336699u);
  Open();
  EXPECT_EQ(Frame->Value("SizeW"), "120");
  EXPECT_EQ(Frame->Value("SizeH"), "90");
  EXPECT_EQ(Frame->Value("SizeDpi"), "72");
  // Through the refresh entry, as a document window reports its pointer.
  Container->Resolve<IFrames>()->UpdateInfo(
      {TFrameInfoUpdateOption::Show, TFrameInfoUpdateOption::Position, TFrameInfoUpdateOption::Color}, 10, 20);
  testing::ProcessEvents();
  EXPECT_EQ(Frame->Value("PositionX"), "10");
  EXPECT_EQ(Frame->Value("PositionY"), "20");
  // 0x33, 0x66 and 0x99 from the fill read as 51, 102 and 153.
  EXPECT_EQ(Frame->Value("ColorR"), "51");
  EXPECT_EQ(Frame->Value("ColorG"), "102");
  EXPECT_EQ(Frame->Value("ColorB"), "153");
  // x 100 lies past the 60-pixel-wide fill.
  Frame->UpdateColor(true, 100, 20);  // the white background
  EXPECT_EQ(Frame->Value("ColorR"), "255");
  // A hidden position empties its label.
  Frame->UpdatePosition(false, 0, 0);
  EXPECT_TRUE(Frame->Value("PositionX").isEmpty());
  Frame->UpdateSelection(true, 30, 40);
  EXPECT_EQ(Frame->Value("SelectionW"), "30");
  // Id -1 empties size and selection alike.
  Frame->DocumentChanged(-1);
  EXPECT_TRUE(Frame->Value("SizeW").isEmpty());
  EXPECT_TRUE(Frame->Value("SelectionW").isEmpty());
}

TEST_F(InfoPaletteTest, LengthsInTheChosenUnitAndTheSessionKeys) {
  // 1181 / 300 * 2.54 is 9.9993, printed as 10.00 and trimmed to 10.
  EXPECT_EQ(FormatInfoLength(1181, 300, TMeasurementUnit::Centimeter), QLocale().toString(10));
  EXPECT_EQ(FormatInfoLength(1000, 300, TMeasurementUnit::Centimeter), QLocale().toString(8.47, 'f', 2));
  // Dpi 0 counts as 72, and 144 / 72 gives 2.00, trimmed to 2.
  EXPECT_EQ(FormatInfoLength(144, 0, TMeasurementUnit::Inch), "2");
  AddDocument(144, 72, 0);
  Open();
  // Lower-case names are matched, as the expectations that follow show.
  TSessionValues values{{"Info.DisplayUnit", "inch"}, {"Info.ColorMode", "always16bit"}};
  EXPECT_TRUE(Frame->LoadSession(&values));
  // The size redraws at once in inches: 144 px becomes 2.
  EXPECT_EQ(Frame->Value("SizeW"), "2");
  EXPECT_EQ(Frame->DisplayUnit(), TInfoFrameDisplayUnit::Inch);
  Frame->UpdateColor(true, TColorRGB8{0, 0, 255});
  // The session's Always16Bit widens red 255 to 32768.
  EXPECT_EQ(Frame->Value("ColorR"), "32768");
  // An unknown unit keeps Inch, and the missing colour key keeps Always16Bit, as the saved values
  // confirm.
  values = {{"Info.DisplayUnit", "furlong"}};
  Frame->LoadSession(&values);
  EXPECT_EQ(Frame->DisplayUnit(), TInfoFrameDisplayUnit::Inch);
  values.clear();
  Frame->SaveSession(&values);
  // Saved names use the declared spelling, whatever spelling was loaded.
  EXPECT_EQ(values["Info.DisplayUnit"], "Inch");
  EXPECT_EQ(values["Info.ColorMode"], "Always16Bit");
}

TEST_F(InfoPaletteTest, TheOptionsWindowChoosesUnitAndColourMode) {
  AddDocument(144, 72, 0);
  Open();
  // The frame menu opens the window.
  ASSERT_NE(Frame->findChild<QAction*>(QStringLiteral("MenuFrameOptions")), nullptr);
  // The form is checked on its own rather than run modally.
  TInfoOptionsForm form;
  EXPECT_EQ(form.windowTitle(), "Info Palette Options");
  EXPECT_EQ(form.ColorModeBox()->count(), 3);
  // Item 2 matches Inch, whose enum value is 2.
  EXPECT_EQ(form.DisplayUnitBox()->itemText(2), "inches");
  form.SetDisplayUnit(int(TInfoFrameDisplayUnit::Inch));
  EXPECT_EQ(TInfoFrameDisplayUnit(form.DisplayUnit()), TInfoFrameDisplayUnit::Inch);
  // Still in pixels until the options are applied.
  EXPECT_EQ(Frame->Value("SizeW"), "144");
  // On OK the size read-out changes to the unit at once.
  Frame->SetOptions(TInfoFrameDisplayUnit::Inch, TInfoFrameColorMode::Always8Bit);
  EXPECT_EQ(Frame->Value("SizeW"), "2");
  EXPECT_EQ(Frame->ColorMode(), TInfoFrameColorMode::Always8Bit);
}

// The colour under the pointer on a swatch of the Color Set palette, or on the Colors
// palette's wheel, reaches the read-out through the main window's refresh entry;
// leaving it clears the read-out.
TEST_F(InfoPaletteTest, SwatchesAndThePickerUnderThePointerShowTheirColour) {
  AddDocument(40, 30, 0);
  Open();
  // In B, G, R order this colour is red 30, green 20, blue 10.
  History->AddItem(TColorRGB8{10, 20, 30});
  TColorSetFrame colorSet(Container);
  colorSet.resize(230, 170);
  colorSet.show();
  testing::ProcessEvents();
  TQDLColorSetView* recent = colorSet.RecentView();
  // Sends a button-less mouse move at a local point, then lets the resulting updates run.
  const auto moveTo = [recent](QPointF At) {
    QMouseEvent move(QEvent::MouseMove, At, recent->mapToGlobal(At), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(recent, &move);
    testing::ProcessEvents();
  };
  moveTo(QPointF(4, 4));
  EXPECT_EQ(Frame->Value("ColorR"), "30");
  EXPECT_EQ(Frame->Value("ColorG"), "20");
  EXPECT_EQ(Frame->Value("ColorB"), "10");
  // Three pixels from the right edge there is no swatch, so the read-out clears.
  moveTo(QPointF(recent->width() - 3, 4));  // past the last swatch
  EXPECT_TRUE(Frame->Value("ColorR").isEmpty());

  TColorsFrame colors(Container);
  TQDLColorPicker* picker = colors.View()->ColorPicker;
  ASSERT_TRUE(picker->OnPreview);
  // Calls the preview hook directly: 0x11, 0x22 and 0x33 read as 17, 34 and 51.
  picker->OnPreview(picker, 0xFF112233u);
  testing::ProcessEvents();
  EXPECT_EQ(Frame->Value("ColorR"), "17");
  EXPECT_EQ(Frame->Value("ColorG"), "34");
  EXPECT_EQ(Frame->Value("ColorB"), "51");
  // A preview of 0 clears the colour read-out.
  picker->OnPreview(picker, 0);
  testing::ProcessEvents();
  EXPECT_TRUE(Frame->Value("ColorB").isEmpty());
}

}  // namespace
}  // namespace velvorin
