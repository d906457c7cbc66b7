// The Colors palette over the real current-colours service: the controls follow the
// service without writing back, the bars and the wheel set the active colour, swap,
// reset and clone mode, the clipboard texts and the session key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "presets/history/ColorsHistory.h"
#include "services/Messenger.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/ColorSelector.h"
#include "ui/controls/ColorTrackBar.h"
#include "ui/controls/SpeedButton.h"
#include "ui/palettes/Colors.h"
#include "ui/palettes/colors/ColorsPalette.h"
#include "ui/palettes/tests/PaletteServices.h"
#include "ui/palettes/tests/PaletteTesting.h"

namespace velvorin {
namespace {

struct TColorsPaletteScene {
  TColorsPaletteScene() {
    testing::TestApplication();
    // The no-op deleter keeps this shared_ptr from deleting the container, which the Container
    // member already owns.
    Container->RegisterInstance<TContainer>(std::shared_ptr<TContainer>(Container.get(), [](TContainer*) {}));
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<IColors>(Colors);
    Container->RegisterInstance<IColorsHistory>(std::make_shared<TColorsHistory>(Messenger));
    Container->RegisterInstance<IFrames>(std::make_shared<testing::TQuietFrames>());
    Container->RegisterInstance<IColorDialog>(std::make_shared<testing::TCancelledColorDialog>());
    Messenger->Subscribe<TColorsColorChanged>(
        MakeListener<TColorsColorChanged>([this](const void*, const TColorsColorChanged&) { ++ColorChanges; }));
    Frame = std::make_unique<TColorsFrame>(Container);
    Frame->resize(230, 230);
    Frame->show();
    // Processing events lets the shown frame settle before a test starts.
    testing::ProcessEvents();
  }
  ~TColorsPaletteScene() {
    // The frame is destroyed before the container is cleared of the services it was built from.
    Frame.reset();
    Container->Clear();
  }
  TColorsPaletteView& View() { return *Frame->View(); }

  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TColors> Colors = std::make_shared<TColors>(Messenger);
  std::unique_ptr<TColorsFrame> Frame;
  int ColorChanges = 0;
};

// The fields run blue, green, red, as ToColorRGB8 fills them. This value therefore reaches the
// controls as 0xFFFF8000, with red 255, green 128 and blue 0.
constexpr TColorRGB8 Orange{0, 128, 255};

TEST(ColorsPaletteTest, ControlsFollowTheServiceWithoutWritingBack) {
  TColorsPaletteScene scene;
  EXPECT_EQ(scene.Frame->ID(), "colors");
  EXPECT_EQ(scene.Frame->GetTitle(), "Colors");
  scene.Colors->SetForegroundColor(Orange);
  // A count of 1 is the test's own change; a second message would mean the frame's refresh wrote
  // the colour back.
  EXPECT_EQ(scene.ColorChanges, 1);  // nothing echoed back into the service
  EXPECT_EQ(scene.View().ColorSelector->ForegroundColor(), 0xFFFF8000u);
  EXPECT_EQ(scene.View().ColorPicker->Value(), 0xFFFF8000u);
  EXPECT_EQ(scene.View().ColorRedBar->Value(), 255);
  EXPECT_EQ(scene.View().ColorGreenBar->Value(), 128);
  EXPECT_EQ(scene.View().ColorBlueBar->Value(), 0);
  scene.Colors->SetActive(TActiveColor::Background);
  EXPECT_EQ(scene.View().ColorSelector->Selected(), TQDLColorSelectorSelected::Background);
  EXPECT_EQ(scene.View().ColorRedBar->Value(), 255);  // white
  EXPECT_EQ(scene.View().ColorBlueBar->Value(), 255);
}

TEST(ColorsPaletteTest, BarsAndWheelSetOnlyTheActiveColor) {
  TColorsPaletteScene scene;
  // Changing the bar must reach SetActiveColor. Foreground is active by default, so it becomes
  // green 200, and the refresh moves the picker to 0xFF00C800.
  scene.View().ColorGreenBar->SetValue(200);
  EXPECT_TRUE(SameColor(scene.Colors->GetForegroundColor(), (TColorRGB8{0, 200, 0})));
  EXPECT_TRUE(SameColor(scene.Colors->GetBackgroundColor(), DefaultBackgroundColor));
  EXPECT_EQ(scene.View().ColorPicker->Value(), 0xFF00C800u);

  scene.View().ColorSelector->SetSelected(TQDLColorSelectorSelected::Background);
  // The selection callback is called by hand, and only if the binding installed one.
  if (scene.View().ColorSelector->OnSelectedChanged)
    scene.View().ColorSelector->OnSelectedChanged(scene.View().ColorSelector);
  EXPECT_EQ(scene.Colors->GetActive(), TActiveColor::Background);
  scene.View().ColorPicker->SetValue(0xFF102030u);
  // 0xFF102030 is R 0x10, G 0x20, B 0x30, stored as {0x30, 0x20, 0x10}. Only the now-active
  // background changes, and the hex text reads 102030.
  scene.View().ColorPicker->OnChanged(scene.View().ColorPicker);
  EXPECT_TRUE(SameColor(scene.Colors->GetBackgroundColor(), (TColorRGB8{0x30, 0x20, 0x10})));
  EXPECT_TRUE(SameColor(scene.Colors->GetForegroundColor(), (TColorRGB8{0, 200, 0})));
  EXPECT_EQ(scene.Frame->ActiveColorText(false), "102030");
  EXPECT_EQ(scene.Frame->ActiveColorText(true), "color=\"#102030\"");
  scene.Frame->CopyColor(false);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("102030"));
}

TEST(ColorsPaletteTest, SwapResetAndCloneMode) {
  TColorsPaletteScene scene;
  scene.Colors->SetForegroundColor(Orange);
  // Swap goes through the binding's callback, so the service and the pair both show orange as
  // background.
  scene.View().ColorSelector->OnSwapClick(scene.View().ColorSelector);
  EXPECT_TRUE(SameColor(scene.Colors->GetBackgroundColor(), Orange));
  EXPECT_EQ(scene.View().ColorSelector->BackgroundColor(), 0xFFFF8000u);
  scene.View().ColorSelector->OnResetClick(scene.View().ColorSelector);
  EXPECT_TRUE(SameColor(scene.Colors->GetForegroundColor(), DefaultForegroundColor));
  // After reset the foreground is active and black, so the HTML text shows 000000.
  EXPECT_EQ(scene.Frame->ActiveColorText(true), "color=\"#000000\"");

  // A click toggles the checkable button, and the frame passes its pressed state to the service;
  // the picker is then faded.
  scene.View().CloneModeBtn->click();
  EXPECT_TRUE(scene.Colors->GetCloneMode());
  EXPECT_NE(scene.View().ColorPicker->graphicsEffect(), nullptr);  // drawn faded
  // A change made in the service alone must release the button and remove the fade through the
  // clone-mode message.
  scene.Colors->SetCloneMode(false);
  EXPECT_FALSE(scene.View().CloneModeBtn->IsPressed());
  EXPECT_EQ(scene.View().ColorPicker->graphicsEffect(), nullptr);
}

TEST(ColorsPaletteTest, SessionKeepsThePickerStyle) {
  TColorsPaletteScene scene;
  // Mixed case still selects the cube, and saving writes the canonical "Quad".
  TSessionValues values{{"Colors.ColorPicker", "qUaD"}};
  EXPECT_TRUE(scene.Frame->LoadSession(&values));
  EXPECT_EQ(scene.View().ColorPicker->Style(), TQDLColorPickerStyle::Quad);
  values.clear();
  EXPECT_TRUE(scene.Frame->SaveSession(&values));
  EXPECT_EQ(values["Colors.ColorPicker"], "Quad");
  values["Colors.ColorPicker"] = "Triangle";
  scene.Frame->LoadSession(&values);
  EXPECT_EQ(scene.View().ColorPicker->Style(), TQDLColorPickerStyle::Wheel);
  EXPECT_FALSE(scene.Frame->LoadSession(nullptr));
}

TEST(ColorsPaletteTest, BlockingOverlaysThePalette) {
  TColorsPaletteScene scene;
  // The blockable wrapper holds no frame of its own; it reaches the live Colors frame.
  TColorsFrameBlockablePalette blockable;
  blockable.BlockPalette({});
  EXPECT_TRUE(scene.Frame->Blocked());
  blockable.UnblockPalette();
  EXPECT_FALSE(scene.Frame->Blocked());
  scene.Frame.reset();
  blockable.BlockPalette({});  // no live frame: nothing happens
}

}  // namespace
}  // namespace velvorin
