// The View menu commands: the zoom tool's steps, toggles of the grid elements,
// impasto, guides and snapping.
#include "commands/ViewCommands.h"
#include "document/GridAccess.h"
#include "document/Layer.h"
#include "ui/mainwindow/menucommands/tests/MenuCommandsFixture.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

class ViewCommandsTest : public MenuCommandsTest {
 protected:
  void SetUp() override {
    MenuCommandsTest::SetUp();
    Build();
  }
};

TEST_F(ViewCommandsTest, ZoomThroughTheZoomTool) {
  Open();
  for (const char* command :
       {"TZoomInCommand", "TZoomOutCommand", "TFitOnScreenCommand", "TActualPixelsCommand", "TPrintSizeCommand"})
    Run(command);
  EXPECT_EQ(Tools->Zoom->Calls,
            (std::vector<std::string>{"ZoomIn", "ZoomOut", "FitOnScreen", "ActualPixels", "PrintSize"}));
  Run("TShowHidePerspectiveGridCommand");
  EXPECT_TRUE(Tools->Zoom->Grid);
}

TEST_F(ViewCommandsTest, GuidesAndImpastoNeedSomethingToShow) {
  TDocumentData* doc = Open();
  AddPixel(*doc, "Paint");
  EXPECT_FALSE(Enabled("TShowHideGuidesCommand"));
  EXPECT_FALSE(Enabled("TClearGuidesCommand"));
  EXPECT_TRUE(Enabled("TToggleLockGuidesCommand"));
  EXPECT_FALSE(Enabled("TShowHideImpastoCommand"));
  doc->Data()->Guides()->Add(TTesselGuideOrientation::Vertical, 5);
  doc->Layer()->Active()->AddImpasto();
  EXPECT_TRUE(Enabled("TShowHideGuidesCommand"));
  EXPECT_TRUE(Enabled("TShowHideImpastoCommand"));
  Run("TShowHideGuidesCommand");
  auto* grid = S.Factory->Last<TShowGridCommandParameter>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->FElements, GridElementBit(TTesselGridElement::Guides));
  EXPECT_EQ(grid->FAction, TShowGridAction::Toggle);
}

TEST_F(ViewCommandsTest, SnapFlipsTheProgramWidePreference) {
  EXPECT_FALSE(Enabled("TToggleSnapToBoundsCommand")) << "no document";
  Open();
  S.Preferences->SetValue(TPreferencesEntry::SnapToBounds, TValue(true));
  Run("TToggleSnapToBoundsCommand");
  EXPECT_EQ(S.Preferences->GetValue(TPreferencesEntry::SnapToBounds), TValue(false));
  Run("TToggleSnapToBoundsCommand");
  EXPECT_EQ(S.Preferences->GetValue(TPreferencesEntry::SnapToBounds), TValue(true));
}

}  // namespace
}  // namespace velvorin
