// Which commands are available, from the status snapshot of the moment: without a
// document, with a pixel layer, with a selection, with a text layer active, and with
// the interface blocked.
#include "commands/SelectionCommands.h"
#include "document/Layer.h"
#include "document/SelectionAccess.h"
#include "ui/mainwindow/menucommands/tests/MenuCommandsFixture.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// One scene per instantiation. Each scene decides which column of Cases a command is checked
// against.
enum class TScene { NoDocument, PixelLayer, Selection, TextLayer, Blocked };

// A row per command, with the expected enabled state for each scene in TScene's order.
struct TCase {
  const char* Command;
  bool NoDocument, PixelLayer, Selection, TextLayer, Blocked;
};

// clang-format off
const TCase Cases[] = {
    // command                       none   pixel  select text   blocked
    {"TSelectAllCommand",            false, true,  false, true,  false},
    {"TDeselectCommand",             false, false, true,  false, false},
    {"TSelectInverseCommand",        false, false, true,  false, false},
    {"TCutCommand",                  false, false, true,  false, false},
    {"TCopyCommand",                 false, false, true,  false, false},
    {"TRasterizeLayerCommand",       false, false, false, true,  false},
    {"TCloseDocumentCommand",        false, true,  true,  true,  false},
    {"TSaveDocumentAsCommand",       false, true,  true,  true,  false},
    {"TDocumentMode8BitsCommand",    false, true,  true,  true,  false},
    {"TCropDocumentCommand",         false, false, true,  false, false},
    {"TZoomInCommand",               false, true,  true,  true,  false},
    {"TShowHideGridCommand",         false, true,  true,  true,  false},
    {"TMergeVisibleLayerCommand",    false, true,  true,  true,  false},
    {"TFlattenLayerCommand",         false, true,  true,  true,  false},
    {"TExtendLayerCommand",          false, true,  true,  false, false},
    {"TFreeLayerTransformCommand",   false, true,  true,  false, false},
    {"TOpenDocumentCommand",         true,  true,  true,  true,  false},
    {"TCloseAppCommand",             true,  true,  true,  true,  false},
    // Clear Recent stays available while the interface is blocked; the factory
    // then refuses to run it.
    {"TClearRecentCommand",          true,  true,  true,  true,  true},
};
// clang-format on

class MenuAvailabilityTest : public MenuCommandsTest, public ::testing::WithParamInterface<TScene> {
 protected:
  // Every document scene has a white background at index 0 and Paint at 1. The text scene adds
  // Title on top at index 2. The selection and blocked scenes add the same mask, so blocking the
  // main menu is the only difference between them.
  void SetUp() override {
    MenuCommandsTest::SetUp();
    Build();
    // No document is opened, so commands see an empty workspace.
    if (GetParam() == TScene::NoDocument) return;
    TDocumentData* doc = Open();
    doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    AddPixel(*doc, "Paint");
    if (GetParam() == TScene::TextLayer)
      doc->Layer()->NewText("Title", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    if (GetParam() == TScene::Selection || GetParam() == TScene::Blocked)
      doc->Selection()->CreateMask(TRect{2, 2, 8, 8}, 32768);
    if (GetParam() == TScene::Blocked) S.Interaction->Block(TInteraction::MainMenu);
  }
  // Picks the row's column for the running scene. The final return is reached only for a value
  // outside the enum.
  bool Expected(const TCase& Case) const {
    switch (GetParam()) {
      case TScene::NoDocument:
        return Case.NoDocument;
      case TScene::PixelLayer:
        return Case.PixelLayer;
      case TScene::Selection:
        return Case.Selection;
      case TScene::TextLayer:
        return Case.TextLayer;
      case TScene::Blocked:
        return Case.Blocked;
    }
    return false;
  }
};

TEST_P(MenuAvailabilityTest, CommandsFollowTheSnapshot) {
  for (const TCase& c : Cases) EXPECT_EQ(Enabled(c.Command), Expected(c)) << c.Command;
}

TEST_P(MenuAvailabilityTest, AClickRunsOnlyWhatIsAvailableAtThatMoment) {
  // Run goes through the factory even when the item is disabled. A Deselect request must appear
  // only in the Selection scene, not in Blocked, which has the same mask.
  const size_t before = S.Factory->Requests.size();
  Run("TDeselectCommand");
  const bool ran = S.Factory->Requests.size() > before;
  EXPECT_EQ(ran, GetParam() == TScene::Selection);
  if (ran) EXPECT_EQ(S.Factory->LastName(), "Deselect");
}

// The layers palette runs it by name; it has no menu item.
TEST_P(MenuAvailabilityTest, LayerContentSelectionTakesTheActiveLayer) {
  Run("TSelectLayerContentCommand");
  // Nothing was requested before this run, so the last name comes from this run if it comes from
  // anywhere.
  const bool ran = S.Factory->LastName() == "SelectLayerContent";
  EXPECT_EQ(ran, GetParam() != TScene::NoDocument && GetParam() != TScene::Blocked);
  if (ran)
    EXPECT_EQ(S.Factory->Last<TSelectLayerContentCommandParameter>()->FLayerIndex,
              GetParam() == TScene::TextLayer ? 2 : 1);
}

// Each test above runs once per scene.
INSTANTIATE_TEST_SUITE_P(Scenes, MenuAvailabilityTest,
                         ::testing::Values(TScene::NoDocument, TScene::PixelLayer, TScene::Selection, TScene::TextLayer,
                                           TScene::Blocked));

}  // namespace
}  // namespace velvorin
