// The centre-view shortcut reaches the hand's panel whichever tool is active, and
// centres the document unless the active tool is in the middle of its work.
#include "services/Messenger.h"
#include "tools/interfaces/ViewTools.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

// A hand tool that is never in use and counts its CenterDocument calls.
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
  // The frame is never shown. The hand's panel still hears the shortcut through the messenger, and
  // it does so while the eraser, not the hand, is the active tool.
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::Hand, std::make_shared<TToolsHelper>(tools), factory),
                          messenger);
  // The same id the keyboard sends for the custom CenterView shortcut.
  const uint32_t centre = GetCustomShortcutId(TKeyboardShortcutsCustom::CenterView);
  messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom, centre);
  EXPECT_EQ(hand->Centred, 1) << "the eraser is active and idle";
  // While the active tool is in use, the centre shortcut is ignored even though the hand itself is
  // idle.
  eraser->InUse = true;
  messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom, centre);
  EXPECT_EQ(hand->Centred, 1) << "not in the middle of a stroke";
  eraser->InUse = false;
  // A custom shortcut that belongs to other panels leaves the hand's count unchanged.
  messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom,
                                            GetCustomShortcutId(TKeyboardShortcutsCustom::IncBrushSize));
  EXPECT_EQ(hand->Centred, 1) << "another shortcut";
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
