// Which tool takes a press: the temporary tools the keys and buttons call up, each only
// where the active tool allows it, and the view tools alone while it is busy.
#include <gtest/gtest.h>

#include "platform/ui/Keys.h"
#include "tools/BestTool.h"
#include "tools/Tools.h"
#include "tools/interfaces/PaintingTool.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin {
namespace {

using namespace tool_testing;
using S = TShiftStateItem;
using N = TToolName;
using O = TToolOption;

// A tool with the options, in-use state and painting state a case gives it.
class TOptionsTool : public ITool, public IPaintingTool {
 public:
  // The fields are public so that each case can set the options, in-use state and painting state
  // before asking.
  explicit TOptionsTool(TToolName Name) : FName(Name) {}
  TToolName Name() override { return FName; }
  bool GetInUse() override { return InUse; }
  TToolOptions GetOptions() override { return Options; }
  bool GetIsPainting() override { return Painting; }
  // Starts at DefaultToolOptions, which the cases trim with the minus operator.
  TToolOptions Options = DefaultToolOptions;
  bool InUse = false;
  bool Painting = false;

 private:
  TToolName FName;
};

// Fills only the button, shift state and key fields the best-tool choice reads; the positions keep
// their defaults.
TToolMouseEventData Press(TMouseButton Button, TShiftState Shift, uint16_t Key = 0, char16_t KeyChar = 0) {
  TToolMouseEventData data;
  data.Button = Button;
  data.Shift = Shift;
  data.Key = Key;
  data.KeyChar = KeyChar;
  return data;
}

// Each constant holds the left button both as Button and as ssLeft in the shift state, plus the
// key code and, where one is typed, its character.
const TToolMouseEventData SpaceLeft = Press(TMouseButton::mbLeft, {S::ssLeft}, VK::Space, u' ');
const TToolMouseEventData AltLeft = Press(TMouseButton::mbLeft, {S::ssAlt, S::ssLeft});
const TToolMouseEventData CtrlLeft = Press(TMouseButton::mbLeft, {S::ssCtrl, S::ssLeft});
// With Ctrl held the space bar brings its key code and no character.
const TToolMouseEventData CtrlSpaceLeft = Press(TMouseButton::mbLeft, {S::ssCtrl, S::ssLeft}, VK::Space);
const TToolMouseEventData AltCtrlSpaceLeft = Press(TMouseButton::mbLeft, {S::ssAlt, S::ssCtrl, S::ssLeft}, VK::Space);
const TToolMouseEventData ShiftSpaceLeft = Press(TMouseButton::mbLeft, {S::ssShift, S::ssLeft}, VK::Space, u' ');
// A middle press with no key, for which only the third-button preference decides.
const TToolMouseEventData Middle = Press(TMouseButton::mbMiddle, {S::ssMiddle});
const TToolMouseEventData Plain = Press(TMouseButton::mbLeft, {S::ssLeft});

class BestToolTest : public ToolTest {
 protected:
  // The brush is the only tool in the list, and Best reads the active tool through Tools together
  // with the preferences.
  void SetUp() override {
    ToolTest::SetUp();
    Active = std::make_shared<TOptionsTool>(N::Brush);
    Tools = std::make_shared<TTools>(Messenger, std::vector<std::shared_ptr<ITool>>{Active});
    Tools->Initialize();
    Best = std::make_unique<TToolsHelperBestTool>(Tools, Preferences);
  }
  std::shared_ptr<TOptionsTool> Active;
  std::shared_ptr<TTools> Tools;
  std::unique_ptr<TToolsHelperBestTool> Best;
};

// ThirdButton sets UseThirdMouseButton. An Expected value of Unknown means no temporary tool, so
// the active tool keeps the press.
struct TCase {
  const char* Name;
  TToolMouseEventData Data;
  TToolOptions Options;
  bool InUse, Painting, ThirdButton;
  TToolName Expected;
};

TEST_F(BestToolTest, EachPressCallsUpItsToolWhereTheActiveToolAllowsIt) {
  // all adds the while-in-use permissions to the ordinary ones, so the busy cases can separate a
  // temporary tool the active tool allows while busy from one that is refused even then.
  const TToolOptions all{O::SupportsDrag, O::SupportsDragWhileInUse, O::SupportsZoom, O::SupportsZoomWhileInUse,
                         O::SupportsRotateView, O::SupportsRotateViewWhileInUse, O::SupportsDropColor,
                         O::SupportsMove};
  // Precedence shown by the cases: Ctrl + space gives zoom over move, Alt + Ctrl + space gives
  // zoom over the dropper, and Alt with Shift gives nothing. The dropper and the move tool are
  // refused while busy even with every option.
  const TCase cases[] = {
      {"space + left: the hand", SpaceLeft, DefaultToolOptions, false, false, false, N::Hand},
      {"without SupportsDrag the tool keeps it", SpaceLeft, DefaultToolOptions - TToolOptions{O::SupportsDrag}, false,
       false, false, N::Unknown},
      {"in use: no hand unless allowed", SpaceLeft, DefaultToolOptions, true, false, false, N::Unknown},
      {"painting counts as busy", SpaceLeft, DefaultToolOptions, false, true, false, N::Unknown},
      {"in use with SupportsDragWhileInUse", SpaceLeft, all, true, false, false, N::Hand},
      {"alt + left: the dropper", AltLeft, DefaultToolOptions, false, false, false, N::Dropper},
      {"alt + shift + left: the active tool", Press(TMouseButton::mbLeft, {S::ssAlt, S::ssShift, S::ssLeft}),
       DefaultToolOptions, false, false, false, N::Unknown},
      {"no dropper without SupportsDropColor", AltLeft, DefaultToolOptions - TToolOptions{O::SupportsDropColor}, false,
       false, false, N::Unknown},
      {"never a dropper while busy", AltLeft, all, true, false, false, N::Unknown},
      {"ctrl + left: the move tool", CtrlLeft, DefaultToolOptions, false, false, false, N::Move},
      {"never a move while busy", CtrlLeft, all, true, false, false, N::Unknown},
      {"ctrl + space: zoom before move", CtrlSpaceLeft, DefaultToolOptions, false, false, false, N::Zoom},
      {"alt + ctrl + space: zoom", AltCtrlSpaceLeft, DefaultToolOptions, false, false, false, N::Zoom},
      {"busy zoom only when allowed", CtrlSpaceLeft, all, true, false, false, N::Zoom},
      {"busy and zoom not allowed: nothing", CtrlSpaceLeft, DefaultToolOptions, true, false, false, N::Unknown},
      {"shift + space: rotate view", ShiftSpaceLeft, DefaultToolOptions, false, false, false, N::RotateView},
      {"no rotation without SupportsRotateView", ShiftSpaceLeft,
       DefaultToolOptions - TToolOptions{O::SupportsRotateView}, false, false, false, N::Unknown},
      {"middle button without the preference", Middle, DefaultToolOptions, false, false, false, N::Unknown},
      {"middle button with UseThirdMouseButton", Middle, DefaultToolOptions, false, false, true, N::Hand},
      {"a plain press stays with the active tool", Plain, DefaultToolOptions, false, false, false, N::Unknown},
      {"a right press stays with the active tool", Press(TMouseButton::mbRight, {S::ssRight}, VK::Space, u' '),
       DefaultToolOptions, false, false, false, N::Unknown},
  };
  // Each case overwrites all four inputs, so no state carries from one case into the next.
  for (const TCase& c : cases) {
    Active->Options = c.Options;
    Active->InUse = c.InUse;
    Active->Painting = c.Painting;
    Preferences->SetValue(TPreferencesEntry::UseThirdMouseButton, c.ThirdButton);
    EXPECT_EQ(Best->GetTool(c.Data), c.Expected) << c.Name;
  }
}

// Busy means in use or still painting. SupportsZoomWhileInUse alone, without SupportsZoom, is
// enough for Zoom while the tool is in use, while Hand and RotateView are refused.
TEST_F(BestToolTest, BusyAndOptionQueries) {
  EXPECT_FALSE(Best->IsActiveToolBusy());
  Active->Painting = true;
  EXPECT_TRUE(Best->IsActiveToolBusy()) << "a painting tool still painting its queue";
  Active->Painting = false;
  Active->InUse = true;
  EXPECT_TRUE(Best->IsActiveToolBusy());
  Active->Options = {O::SupportsZoomWhileInUse};
  EXPECT_TRUE(Best->ActiveToolInUseSupportsBestTool(TBestToolName::Zoom));
  EXPECT_FALSE(Best->ActiveToolInUseSupportsBestTool(TBestToolName::Hand));
  EXPECT_FALSE(Best->ActiveToolInUseSupportsBestTool(TBestToolName::RotateView));
  EXPECT_TRUE(Best->ActiveToolHasOption(O::SupportsZoomWhileInUse));
}

// With no tools at all there is no active tool, and each query returns Unknown or false.
TEST_F(BestToolTest, WithoutAnActiveToolEveryQueryAnswersNo) {
  auto empty = std::make_shared<TTools>(Messenger, std::vector<std::shared_ptr<ITool>>{});
  TToolsHelperBestTool best(empty, Preferences);
  EXPECT_EQ(best.GetTool(SpaceLeft), N::Unknown);
  EXPECT_FALSE(best.IsActiveToolBusy());
  EXPECT_FALSE(best.ActiveToolHasOption(O::SupportsDrag));
  EXPECT_FALSE(best.ActiveToolInUseSupportsBestTool(TBestToolName::Hand));
}

}  // namespace
}  // namespace velvorin
