// The clone-colour switch of the active brush variant and the clone mode of the current
// colours follow each other through the Brush palette: a variant chosen carries its
// switch to the colours, the clone button of the Colors palette writes it into the
// variant, the "Clone Color" box of the Clone section does the same the other way;
// and blocking the palettes overlays the Brush palette too.
#include <QCheckBox>
#include <QMenu>

#include "platform/Thread.h"
#include "presets/history/ColorsHistory.h"
#include "services/interfaces/UserInteraction.h"
#include "ui/controls/SpeedButton.h"
#include "ui/mainwindow/PalettesHelper.h"
#include "ui/palettes/Colors.h"
#include "ui/palettes/colors/ColorsPalette.h"
#include "ui/tooloptions/brush/BrushCloneColorLink.h"
#include "ui/tooloptions/brush/BrushPalette.h"
#include "ui/tooloptions/brush/BrushSectionFrame.h"
#include "ui/tooloptions/brush/tests/BrushTestSupport.h"

namespace velvorin::brush_testing {
namespace {

class BrushCloneColorTest : public BrushTest {
 protected:
  void SetUp() override {
    BrushTest::SetUp();
    SetMainThread();
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<IColors>(Colors);
    Container->RegisterInstance<IBrushLibrary>(Library);
    Container->RegisterInstance<IPaintCore>(Engine);
    // What the Colors palette shows beside the clone button: recent colours, the info
    // palette's colour (no palettes here), the picker behind its swatches.
    Container->RegisterInstance<IColorsHistory>(std::make_shared<TColorsHistory>(Messenger));
    Container->RegisterInstance<IFrames>(std::make_shared<TFrames>(Container));
    Container->RegisterInstance<IColorDialog>(std::make_shared<tooloptions_testing::TFakeColorDialog>());
    Palette = std::make_unique<TBrushFrame>(Messenger, Helper, Types, Methods, Colors);
  }
  void TearDown() override {
    Palette.reset();
    Container->Clear();  // the frames entry holds the container
    BrushTest::TearDown();
  }
  void SetCloneColor(TFakeVariant& Variant, bool Value) {
    TPaintCoreBrushSettings settings = Variant.Settings;
    settings.Color_Clone = Value ? 1 : 0;
    Variant.SetSettings(settings);
  }

  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TColors> Colors = std::make_shared<TColors>(Messenger);
  std::unique_ptr<TBrushFrame> Palette;
};

TEST_F(BrushCloneColorTest, TheVariantsSwitchAndTheColoursCloneModeFollowEachOther) {
  SetCloneColor(*Library->B, true);
  EXPECT_FALSE(Colors->GetCloneMode());
  Library->SetActiveVariant(Library->B->Id());
  EXPECT_TRUE(Colors->GetCloneMode()) << "a variant chosen brings its switch";
  Library->SetActiveVariant(Library->A->Id());
  EXPECT_FALSE(Colors->GetCloneMode());

  // The clone mode switched elsewhere is written into the active variant, once.
  const int writes = Library->A->Writes;
  Colors->SetCloneMode(true);
  EXPECT_EQ(Library->A->Settings.Color_Clone, 1);
  EXPECT_EQ(Library->A->Writes, writes + 1);
  EXPECT_EQ(Library->B->Settings.Color_Clone, 1) << "the other variant keeps its own";
  Colors->SetCloneMode(false);
  EXPECT_EQ(Library->A->Settings.Color_Clone, 0);

  // Without an active variant nothing is written.
  Library->SetActiveVariant(TGUID{});
  const int before = Library->A->Writes + Library->B->Writes;
  Colors->SetCloneMode(true);
  EXPECT_EQ(Library->A->Writes + Library->B->Writes, before);
}

TEST_F(BrushCloneColorTest, TheCloneColorBoxSwitchesTheColoursAndItsModeBoxes) {
  TBrushSectionFrame* clone = Palette->Section("Clone");
  ASSERT_NE(clone, nullptr);
  auto* box = clone->findChild<QCheckBox*>(QStringLiteral("BrushSetColorCloneBox"));
  QWidget* mode = clone->findChild<QWidget*>(QStringLiteral("BrushColorCloneModeBox"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(mode, nullptr);
  EXPECT_FALSE(mode->isEnabled());
  box->click();
  EXPECT_EQ(Library->A->Settings.Color_Clone, 1);
  EXPECT_TRUE(Colors->GetCloneMode());
  EXPECT_TRUE(mode->isEnabled());
  // Switched off in the colours, the box follows.
  Colors->SetCloneMode(false);
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(mode->isEnabled());
}

// The Colors palette's clone button reaches the variant through the colours and the
// link, and offers itself only for a brush that can clone colour.
TEST_F(BrushCloneColorTest, TheColorsPalettesCloneButtonWritesTheVariant) {
  TColorsFrame colors(Container);
  TQDLSpeedButton* button = colors.View()->CloneModeBtn;
  button->click();
  EXPECT_TRUE(Colors->GetCloneMode());
  EXPECT_EQ(Library->A->Settings.Color_Clone, 1);
  EXPECT_TRUE(button->IsPressed());

  // An eraser cannot clone colour: the button is off until a brush that can is chosen.
  TPaintCoreBrushSettings eraser = Library->B->Settings;
  eraser.General_BrushMethod = PaintCoreMethodID::Eraser;
  Library->B->SetSettings(eraser);
  Library->SetActiveVariant(Library->B->Id());
  EXPECT_FALSE(button->isEnabled());
  Library->SetActiveVariant(Library->A->Id());
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(BrushCloneColorTest, BlockingThePalettesOverlaysTheBrushPaletteAndShutsItsMenu) {
  TBrushFrameBlockablePalette blockable;
  blockable.BlockPalette({"Palette.Options"});
  EXPECT_TRUE(Palette->Blocked()) << "no exception key of its own";
  emit Palette->Menu()->aboutToShow();
  for (QAction* row : Palette->Menu()->actions())
    if (!row->isSeparator()) EXPECT_FALSE(row->isEnabled()) << row->objectName().toStdString();
  blockable.UnblockPalette();
  EXPECT_FALSE(Palette->Blocked());
  emit Palette->Menu()->aboutToShow();
  EXPECT_TRUE(Palette->Menu()->findChild<QAction*>(QStringLiteral("MenuRestoreVariant"))->isEnabled());
  // Gone, the palette is skipped.
  Palette.reset();
  blockable.BlockPalette({});
  blockable.UnblockPalette();
}

}  // namespace
}  // namespace velvorin::brush_testing
