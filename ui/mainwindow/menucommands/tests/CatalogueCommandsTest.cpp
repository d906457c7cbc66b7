// The Edit, Document, Select, Window and Help commands: their document commands and
// parameters, the questions they ask and the edges of their rules.
#include "commands/DocumentGeometryCommands.h"
#include "commands/HistoryCommands.h"
#include "commands/ClipboardCommands.h"
#include "commands/DialogCommands.h"
#include "document/Layer.h"
#include "document/SelectionAccess.h"
#include "document/history/History.h"
#include "ui/mainwindow/menucommands/tests/MenuCommandsFixture.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// A palettes stub that writes one known value, so the layout test can check what the layouts store
// received.
class TPalettesForLayouts : public TNoPalettes {
 public:
  // Returning true lets the layout save go ahead.
  bool SaveTo(TPalettesLayoutValues* Values) override {
    (*Values)["Layers.Visible"] = "True";
    return true;
  }
};

class CatalogueCommandsTest : public MenuCommandsTest {
 protected:
  void SetUp() override {
    MenuCommandsTest::SetUp();
    // Registered before Build, so the commands built there resolve this instance.
    S.Container->RegisterInstance<IPalettes>(std::make_shared<TPalettesForLayouts>());
    Build();
  }
};

// A history that has only been started offers neither undo nor redo. One added entry enables undo
// but not redo. The undo request then carries OneBack with -1 as its specific index.
TEST_F(CatalogueCommandsTest, UndoAndRedoAtTheEndsOfTheHistory) {
  TDocumentData* doc = Open();
  doc->History()->Start("New");
  EXPECT_FALSE(Enabled("TUndoCommand"));
  EXPECT_FALSE(Enabled("TRedoCommand"));
  doc->History()->BeginAdd("Stroke", THistoryEntryKind::BrushTool);
  EXPECT_TRUE(Enabled("TUndoCommand"));
  EXPECT_FALSE(Enabled("TRedoCommand"));
  Run("TUndoCommand");
  auto* parameter = S.Factory->Last<TUndoRedoCommandParameter>();
  ASSERT_NE(parameter, nullptr);
  EXPECT_EQ(parameter->FDirection, TUndoRedoCommandDirection::OneBack);
  EXPECT_EQ(parameter->FSpecificIndex, -1);
}

// The 10 x 10 layer and the 30..40 selection do not overlap, so Copy is disabled; moving the layer
// to 28..38 makes them overlap. Copy Merged needs a second layer.
TEST_F(CatalogueCommandsTest, CopyNeedsTheSelectionOnTheLayerAndCopyMergedTwoLayers) {
  TDocumentData* doc = Open();
  TPixelLayer* layer = AddPixel(*doc, "Paint");  // 10 x 10 at the origin
  doc->Selection()->CreateMask(TRect{30, 30, 40, 40}, 32768);
  EXPECT_FALSE(Enabled("TCopyCommand")) << "the selection lies beside the layer";
  EXPECT_FALSE(Enabled("TCopyMergedCommand")) << "one layer";
  layer->SetLocation(TFloatRect{28, 28, 38, 38});
  AddPixel(*doc, "Second");
  // The first layer is made active again, so Copy is judged on the layer that overlaps the
  // selection.
  doc->Layer()->SetActive(layer);
  EXPECT_TRUE(Enabled("TCopyCommand"));
  EXPECT_TRUE(Enabled("TCopyMergedCommand"));
  Run("TCopyMergedCommand");
  EXPECT_EQ(S.Factory->Last<TCopyToClipboardCommandParameter>()->FSource, TCopyToClipboardSource::Document);
}

// Purge needs only clipboard content, while Paste also needs a document.
TEST_F(CatalogueCommandsTest, PasteAndPurgeFollowTheClipboard) {
  EXPECT_FALSE(Enabled("TPurgeAllCommand"));
  Clipboard->Content = TClipboardContent::Text;
  EXPECT_TRUE(Enabled("TPurgeAllCommand")) << "clipboard content without a document";
  EXPECT_FALSE(Enabled("TPasteCommand")) << "no document to paste into";
  Open();
  EXPECT_TRUE(Enabled("TPasteCommand")) << "text pastes as well";

  // No, Escape (the box's No) and its close button (Cancel) keep everything.
  S.Dialogs->Answers = {mrNo, mrCancel};
  // The answers are consumed in order: mrNo, then mrCancel. Each run shows its message and sends
  // no request.
  Run("TPurgeAllCommand");
  Run("TPurgeAllCommand");
  EXPECT_TRUE(S.Factory->Requests.empty());
  EXPECT_EQ(S.Dialogs->Messages.size(), 2u);
  S.Dialogs->Answers = {mrYes};
  Run("TPurgeAllCommand");
  ASSERT_NE(S.Factory->Last<TPurgeMemoryCommandParameter>(), nullptr);
  EXPECT_EQ(S.Factory->Last<TPurgeMemoryCommandParameter>()->FContent, TPurgeMemoryContent::All);
  // Cleared so that Last only sees what the next run sends.
  S.Factory->Requests.clear();
  Run("TPurgeAllCommand");  // the warning switched off: no box, answer 0
  auto* parameter = S.Factory->Last<TPurgeMemoryCommandParameter>();
  ASSERT_NE(parameter, nullptr);
  EXPECT_EQ(parameter->FContent, TPurgeMemoryContent::All);
}

// Converting to the mode the document already has sends nothing.
TEST_F(CatalogueCommandsTest, ColourModeAndGeometry) {
  TDocumentData* doc = Open();
  AddPixel(*doc, "Paint");
  Run("TDocumentMode8BitsCommand");
  EXPECT_TRUE(S.Factory->Requests.empty()) << "already 8 bits";
  Run("TDocumentMode16BitsCommand");
  EXPECT_EQ(S.Factory->Last<TConvertDocumentCommandParameter>()->FMode, TTesselColorMode::RGB16);

  Run("TRotateDocument90Command");
  EXPECT_EQ(S.Factory->Last<TRotateDocumentCommandParameter>()->FAngle, TBitmapRotateAngle::CW90);
  // A text layer makes mirroring ask first. Answering No leaves the request count where it was.
  doc->Layer()->NewText("Title", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  S.Dialogs->Answers = {mrNo};
  // Counted rather than checked for emptiness, since the rotate request is already recorded.
  const size_t before = S.Factory->Requests.size();
  Run("TMirrorDocumentHorizontalCommand");
  EXPECT_EQ(S.Factory->Requests.size(), before) << "the text is not to be rasterized";
  S.Dialogs->Answers = {mrYes};
  Run("TMirrorDocumentHorizontalCommand");
  EXPECT_EQ(S.Factory->Last<TMirrorDocumentCommandParameter>()->FKind, TBitmapMirrorKind::Horizontal);
}

// Select All is enabled only while nothing is selected; once a mask exists, Deselect is enabled
// instead.
TEST_F(CatalogueCommandsTest, SelectAllUntilSomethingIsSelected) {
  TDocumentData* doc = Open();
  EXPECT_TRUE(Enabled("TSelectAllCommand"));
  Run("TSelectAllCommand");
  EXPECT_EQ(S.Factory->LastName(), "SelectAll");
  doc->Selection()->CreateMask(32768);
  EXPECT_FALSE(Enabled("TSelectAllCommand"));
  EXPECT_TRUE(Enabled("TDeselectCommand"));
}

// The slash in the entered name becomes an underscore. Entering that result again is refused with
// a message and no new item. A third run, with the inputs used up, adds nothing.
TEST_F(CatalogueCommandsTest, SavingALayoutTakesAValidNewName) {
  S.Dialogs->Inputs = {"Studio/Night"};
  Run("TSaveLayoutCommand");
  ASSERT_EQ(S.Layouts->FItems.size(), 1u);
  EXPECT_EQ(S.Layouts->FItems[0]->GetName(), "Studio_Night");
  EXPECT_EQ(S.Layouts->Added[0].at("Layers.Visible"), "True");
  S.Dialogs->Inputs = {"Studio_Night"};
  Run("TSaveLayoutCommand");
  EXPECT_EQ(S.Layouts->FItems.size(), 1u);
  EXPECT_EQ(S.Dialogs->Messages.back(), "That preset already exists. Please choose a different name for this preset.");
  Run("TSaveLayoutCommand");  // cancelled
  EXPECT_EQ(S.Layouts->FItems.size(), 1u);
}

// Exit closes the main window exactly once.
TEST_F(CatalogueCommandsTest, ExitClosesTheMainWindowAndClearRecentEmptiesTheList) {
  Run("TCloseAppCommand");
  EXPECT_EQ(MainForm->Closed, 1);
  S.MRU->AddFileName("/a.vld");
  S.Factory->Blocked = true;
  Run("TClearRecentCommand");
  EXPECT_EQ(S.MRU->Count(), 1) << "the factory refuses while the interface is blocked";
  S.Factory->Blocked = false;
  // Once the factory accepts again, the same command empties the list.
  Run("TClearRecentCommand");
  EXPECT_EQ(S.MRU->Count(), 0);
}

// Each help command asks for its own site.
TEST_F(CatalogueCommandsTest, HelpOpensItsPages) {
  Run("TGetSupportCommand");
  EXPECT_EQ(S.Factory->Last<TShowWebsiteCommandParameter>()->FSite, TShowWebsiteSite::Support);
  Run("TBetaPortalCommand");
  EXPECT_EQ(S.Factory->Last<TShowWebsiteCommandParameter>()->FSite, TShowWebsiteSite::BetaPortal);
}

}  // namespace
}  // namespace velvorin
