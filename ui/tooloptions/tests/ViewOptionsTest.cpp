// The view tools' and the dropper's panels: the centre-view and reset-rotation
// shortcuts act whichever tool is active unless it is at work; the zoom panel's menu
// steps the view in and out; the rotate panel's dial shows the angle the tool reports
// and its menu offers preset angles; the dropper shows the colour under it and copies
// the active colour as text.
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "tools/interfaces/DropperTool.h"
#include "ui/controls/ArcDialEdit.h"
#include "ui/controls/ColorPanel.h"
#include "workspace/interfaces/Colors.h"

#include "platform/Thread.h"
#include "services/Messenger.h"
#include "tools/interfaces/ViewTools.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

// A fake hand tool that only counts calls to CenterDocument; it never reports being in use.
class TFakeHand : public ITool, public IHandTool {
 public:
  TToolName Name() override { return TToolName::Hand; }
  bool GetInUse() override { return false; }
  void CenterDocument() override { ++Centred; }
  int Centred = 0;
};

TEST(HandOptionsTest, TheCentreShortcutCentresWithAnyIdleTool) {
  testing::TestApplication();
  auto tools = std::make_shared<TFakeTools>();
  auto hand = std::make_shared<TFakeHand>();
  auto eraser = std::make_shared<TFakeEraser>();
  tools->Tools[TToolName::Hand] = hand;
  tools->Tools[TToolName::Eraser] = eraser;
  tools->Active = TToolName::Eraser;
  auto messenger = std::make_shared<TMessenger>();
  auto factory = std::make_shared<TImmediateCommandFactory>();
  // The hand panel is built while the eraser is the active tool, which shows that the panel
  // listens for the shortcut no matter which tool is active.
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::Hand, std::make_shared<TToolsHelper>(tools), factory),
                          messenger);
  // The message carries the shortcut kind together with the id that GetCustomShortcutId gives for
  // the custom shortcut.
  const uint32_t centre = GetCustomShortcutId(TKeyboardShortcutsCustom::CenterView);
  messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom, centre);
  EXPECT_EQ(hand->Centred, 1) << "the eraser is active and idle";
  // When the active tool reports that it is in use, the shortcut is ignored.
  eraser->InUse = true;
  messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom, centre);
  EXPECT_EQ(hand->Centred, 1) << "not in the middle of a stroke";
  eraser->InUse = false;
  // Any other custom shortcut id is ignored, so the count stays at 1.
  messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom,
                                            GetCustomShortcutId(TKeyboardShortcutsCustom::IncBrushSize));
  EXPECT_EQ(hand->Centred, 1) << "another shortcut";
}

// A fake zoom tool whose Steps counter goes up for ZoomIn and down for ZoomOut; all of its other
// calls do nothing.
class TFakeZoom : public ITool, public IZoomTool {
 public:
  TToolName Name() override { return TToolName::Zoom; }
  bool GetInUse() override { return false; }
  TZoomToolDirection GetDirection() override { return TZoomToolDirection::ZoomIn; }
  void SetDirection(TZoomToolDirection) override {}
  void ActualPixels() override {}
  void FitOnScreen() override {}
  void PrintSize() override {}
  void ZoomTo(float) override {}
  void ZoomIn() override { ++Steps; }
  void ZoomIn(const TPoint&) override {}
  void ZoomOut() override { --Steps; }
  void ZoomOut(const TPoint&) override {}
  int Steps = 0;
};

TEST(ViewOptionsTest, TheZoomMenuStepsInAndOutWithoutButtonsForIt) {
  testing::TestApplication();
  auto tools = std::make_shared<TFakeTools>();
  auto zoom = std::make_shared<TFakeZoom>();
  tools->Tools[TToolName::Zoom] = zoom;
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::Zoom, std::make_shared<TToolsHelper>(tools),
                                               std::make_shared<TImmediateCommandFactory>()),
                          std::make_shared<TMessenger>());
  auto* menu = frame.findChild<QMenu*>("ToolPopupMenu");
  ASSERT_NE(menu, nullptr);
  QStringList captions;
  // Separators are written as "-" so the whole menu layout, dividers included, can be compared as
  // one list.
  for (QAction* action : menu->actions()) captions << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(captions, (QStringList{"Actual Pixels", "Fit on Screen", "Print Size", "-", "Zoom In", "Zoom Out"}));
  // Item 4 is Zoom In and item 5 is Zoom Out: two steps in and one step out give a net count of 1.
  menu->actions()[4]->trigger();
  menu->actions()[4]->trigger();
  menu->actions()[5]->trigger();
  EXPECT_EQ(zoom->Steps, 1);
  // Zooming in and out is offered only in the menu, so no step button by that name exists.
  EXPECT_EQ(frame.findChild<QWidget*>("ZoomInStepBtn"), nullptr) << "a menu item only";
}

// Lists the menu's captions in order and writes each separator as "-".
QStringList Captions(QMenu& Menu) {
  QStringList captions;
  for (QAction* action : Menu.actions()) captions << (action->isSeparator() ? "-" : action->text());
  return captions;
}

// Returns the first action whose text matches, or null if there is none, so callers should check
// the captions before triggering an action.
QAction* Action(QMenu& Menu, const QString& Text) {
  for (QAction* action : Menu.actions())
    if (action->text() == Text) return action;
  return nullptr;
}

// A fake view rotation tool that records every angle it is given and, while Report is set, sends
// the angle-changed message back, as a tool that accepted the angle would.
class TFakeRotate : public ITool, public IRotateViewTool {
 public:
  explicit TFakeRotate(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {}
  TToolName Name() override { return TToolName::RotateView; }
  bool GetInUse() override { return false; }
  void RotateTo(int32_t Value) override {
    Angles.push_back(Value);
    if (Report) FMessenger->Send<TRotateViewToolAngleChangedMessage>(this, Value);
  }
  void Reset() override { ++Resets; }
  std::vector<int32_t> Angles;
  int Resets = 0;
  bool Report = true;

 private:
  std::shared_ptr<IMessenger> FMessenger;
};

TEST(ViewOptionsTest, TheRotateDialShowsTheReportedAngleAndTheMenuOffersPresets) {
  testing::TestApplication();
  SetMainThread();
  auto tools = std::make_shared<TFakeTools>();
  auto messenger = std::make_shared<TMessenger>();
  auto rotate = std::make_shared<TFakeRotate>(messenger);
  tools->Tools[TToolName::RotateView] = rotate;
  tools->Tools[TToolName::Eraser] = std::make_shared<TFakeEraser>();
  tools->Active = TToolName::Eraser;
  auto factory = std::make_shared<TImmediateCommandFactory>();
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::RotateView, std::make_shared<TToolsHelper>(tools), factory),
                          messenger);
  auto* dial = frame.findChild<TQDLArcDialEdit*>("AngleEdit");
  ASSERT_NE(dial, nullptr);
  EXPECT_EQ(dial->Value(), 0);
  auto* menu = frame.findChild<QMenu*>("ToolPopupMenu");
  ASSERT_NE(menu, nullptr);
  // The presets run from 45° to 315° in steps of 45°, followed by a separator and Reset.
  EXPECT_EQ(Captions(*menu), (QStringList{"45°", "90°", "135°", "180°", "225°", "270°", "315°", "-", "Reset"}));

  // With reporting turned off, sending an angle can be told apart from showing one: the dial only
  // changes when the message arrives.
  rotate->Report = false;
  Action(*menu, "90°")->trigger();
  EXPECT_EQ(rotate->Angles, std::vector<int32_t>{90});
  EXPECT_EQ(dial->Value(), 0) << "shown only when the tool reports it";
  // The message sets the dial to 90 without the dial sending 90 back to the tool, so no loop
  // forms.
  messenger->Send<TRotateViewToolAngleChangedMessage>(this, 90);
  EXPECT_EQ(dial->Value(), 90);
  EXPECT_EQ(rotate->Angles.size(), 1u) << "an angle shown is not sent back";

  rotate->Report = true;
  // Editing the dial sends 30 to the tool; the tool's report then brings the dial to 30.
  dial->SetValue(30);
  EXPECT_EQ(rotate->Angles.back(), 30);
  EXPECT_EQ(dial->Value(), 30);
  // While the command factory is blocked, dial edits are not passed on to the tool.
  factory->Blocked = true;
  dial->SetValue(60);
  EXPECT_EQ(rotate->Angles.back(), 30) << "refused while the interface is blocked";
  factory->Blocked = false;

  // The reset shortcut works while the idle eraser is the active tool, in the same way as the
  // centre shortcut.
  messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom,
                                            GetCustomShortcutId(TKeyboardShortcutsCustom::ResetViewRotation));
  EXPECT_EQ(rotate->Resets, 1) << "with the eraser active and idle";
}

// A fake dropper tool that only stores the sampling mode, so the menu's effect on it can be read
// back.
class TFakeDropper : public ITool, public IDropperTool {
 public:
  TToolName Name() override { return TToolName::Dropper; }
  bool GetInUse() override { return false; }
  TDropperToolMode GetMode() override { return Mode; }
  void SetMode(TDropperToolMode Value) override { Mode = Value; }
  bool GetAllLayer() override { return false; }
  void SetAllLayer(bool) override {}
  TDropperToolMode Mode = TDropperToolMode::One;
};

// ColorCodeText prints the third field first, so this foreground of {0, 0, 255} is copied as
// FF0000.
class TRedColors : public IColors {
 public:
  TColorRGB8 GetForegroundColor() override { return TColorRGB8{0, 0, 255}; }
  TColorRGB8 GetBackgroundColor() override { return TColorRGB8{255, 255, 255}; }
  void SetActiveColor(const TColorRGB8&) override {}
};

TEST(ViewOptionsTest, TheDropperShowsTheColourUnderItAndCopiesTheActiveColour) {
  testing::TestApplication();
  SetMainThread();
  // {0x0A, 0x00, 0xFF} gives FF000A, showing the field order is reversed; passing true gives the
  // HTML attribute form.
  EXPECT_EQ(ColorCodeText(TColorRGB8{0x0A, 0x00, 0xFF}, false), "FF000A");
  EXPECT_EQ(ColorCodeText(TColorRGB8{0, 0, 0}, true), "color=\"#000000\"");

  auto tools = std::make_shared<TFakeTools>();
  auto dropper = std::make_shared<TFakeDropper>();
  tools->Tools[TToolName::Dropper] = dropper;
  auto messenger = std::make_shared<TMessenger>();
  // The dropper rows need the colour service for the copy items and the command factory for the
  // menu actions.
  TToolOptionServices services;
  services.Colors = std::make_shared<TRedColors>();
  services.CommandFactory = std::make_shared<TImmediateCommandFactory>();
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::Dropper, std::make_shared<TToolsHelper>(tools), services),
                          messenger);
  // The frame is shown so that isVisible reflects whether the swatch itself is hidden.
  frame.show();
  auto* swatch = frame.findChild<TQDLColorPanel*>("DropColorPanel");
  ASSERT_NE(swatch, nullptr);
  EXPECT_FALSE(swatch->isVisible()) << "hidden until the dropper reports a colour";
  // 32768 maps to 0xFF and 16384 to 0x80; the third field lands in bits 16 to 23 and the first in
  // the low byte, and the alpha byte is 0xFF even though the alpha input is 0.
  messenger->Send<TDropperToolDropColorMessage>(this, TColorRGBA16{0, 16384, 32768, 0}, true);
  EXPECT_TRUE(swatch->isVisible());
  EXPECT_EQ(swatch->Value(), 0xFFFF8000u) << "full 16-bit red is 255, always opaque";
  // A false flag hides the swatch, but its value is still updated: 32768 in the first field gives
  // 0xFF in the low byte.
  messenger->Send<TDropperToolDropColorMessage>(this, TColorRGBA16{32768, 0, 0, 0}, false);
  EXPECT_FALSE(swatch->isVisible());
  EXPECT_EQ(swatch->Value(), 0xFF0000FFu) << "the colour follows even while hidden";

  auto* menu = frame.findChild<QMenu*>("ToolPopupMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Captions(*menu), (QStringList{"Point Sample", "3 by 3 Average", "5 by 5 Average", "-",
                                          "Copy Color as HTML", "Copy Color as Hex Code"}));
  // Choosing a sampling item in the menu sets the dropper's mode directly.
  Action(*menu, "5 by 5 Average")->trigger();
  EXPECT_EQ(dropper->Mode, TDropperToolMode::Five);
  // The copy items use the foreground colour from the colour service, not the colour sampled under
  // the dropper.
  Action(*menu, "Copy Color as Hex Code")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "FF0000");
  Action(*menu, "Copy Color as HTML")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "color=\"#FF0000\"");
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
