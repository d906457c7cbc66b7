// The view tools' panels: the centre-view shortcut reaches the hand's panel whichever
// tool is active and centres the document unless the active tool is at work; the zoom
// panel's menu steps the view in and out.
#include <QMenu>

#include "services/Messenger.h"
#include "tools/interfaces/ViewTools.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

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
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::Hand, std::make_shared<TToolsHelper>(tools), factory),
                          messenger);
  const uint32_t centre = GetCustomShortcutId(TKeyboardShortcutsCustom::CenterView);
  messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom, centre);
  EXPECT_EQ(hand->Centred, 1) << "the eraser is active and idle";
  eraser->InUse = true;
  messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom, centre);
  EXPECT_EQ(hand->Centred, 1) << "not in the middle of a stroke";
  eraser->InUse = false;
  messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom,
                                            GetCustomShortcutId(TKeyboardShortcutsCustom::IncBrushSize));
  EXPECT_EQ(hand->Centred, 1) << "another shortcut";
}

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
  for (QAction* action : menu->actions()) captions << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(captions, (QStringList{"Actual Pixels", "Fit on Screen", "Print Size", "-", "Zoom In", "Zoom Out"}));
  menu->actions()[4]->trigger();
  menu->actions()[4]->trigger();
  menu->actions()[5]->trigger();
  EXPECT_EQ(zoom->Steps, 1);
  EXPECT_EQ(frame.findChild<QWidget*>("ZoomInStepBtn"), nullptr) << "a menu item only";
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
