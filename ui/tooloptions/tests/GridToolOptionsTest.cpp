// The perspective grid's panel: line colours chosen in the colour dialog, the Show
// button while the active document's grid is hidden, Show and Reset in the menu as the
// grid's state allows, and one undo step per spacing edit.
#include <QAbstractButton>
#include <QMenu>

#include "services/Messenger.h"
#include "testing/DocumentWindows.h"
#include "tools/interfaces/VanishingGridTool.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

class TFakeGrid : public ITool, public IPerspectiveGridTool {
 public:
  TToolName Name() override { return TToolName::PerspectiveGrid; }
  bool GetInUse() override { return false; }
  void Reset() override { ++Resets; }
  bool GetVisible() override { return Visible; }
  void SetVisible(bool Value) override { Visible = Value; }
  bool GetHorzVisible() override { return true; }
  void SetHorzVisible(bool) override {}
  TColorRGB8 GetHorzColor() override { return Horz; }
  void SetHorzColor(const TColorRGB8& Value) override { Horz = Value; }
  bool GetVertVisible() override { return true; }
  void SetVertVisible(bool) override {}
  TColorRGB8 GetVertColor() override { return TColorRGB8{0, 0, 0}; }
  void SetVertColor(const TColorRGB8&) override {}
  uint16_t GetSpacing() override { return Spacing; }
  // The one-argument overload goes through the two-argument one with MergeUndo false, so every
  // spacing write lands in Merges whichever overload the panel calls.
  void SetSpacing(uint16_t Value) override { SetSpacing(Value, false); }
  void SetSpacing(uint16_t Value, bool MergeUndo) override {
    Spacing = Value;
    Merges.push_back(MergeUndo);
  }
  // Starts hidden, so the Show button and the menu begin in their "grid hidden" state.
  bool Visible = false;
  TColorRGB8 Horz{0, 0, 0};
  uint16_t Spacing = 40;
  // One entry per spacing write, in order: false opens a new undo step and true folds into the one
  // before.
  std::vector<bool> Merges;
  int Resets = 0;
};

// Answers every request at once with green {0, 200, 0} and true, without showing a window, so a
// colour panel's click completes inside the call.
class TGreenDialog : public IColorDialog {
 public:
  bool Show(const std::string&, TColorRGB8& Color, TColorDialogOptions) override {
    Color = TColorRGB8{0, 200, 0};
    return true;
  }
};

TEST(PerspectiveGridOptionsTest, ColoursShowResetAndOneUndoStepPerSpacingEdit) {
  testing::TestApplication();
  auto tools = std::make_shared<TFakeTools>();
  auto grid = std::make_shared<TFakeGrid>();
  // Registered under the grid's name so the rows created for that name reach this fake through
  // TToolsHelper.
  tools->Tools[TToolName::PerspectiveGrid] = grid;
  auto windows = std::make_shared<testing::TDocumentWindows>();
  TToolOptionServices services;
  services.ColorDialog = std::make_shared<TGreenDialog>();
  services.Documents = windows;
  services.CommandFactory = std::make_shared<TImmediateCommandFactory>();
  auto messenger = std::make_shared<TMessenger>();
  TToolOptionsFrame frame(
      CreateToolOptionRows(TToolName::PerspectiveGrid, std::make_shared<TToolsHelper>(tools), services), messenger);
  // The frame must be shown: Qt's isVisible is false for any child of an unshown widget, so the
  // Show button checks below would mean nothing otherwise.
  frame.show();

  auto* horz = frame.findChild<TQDLColorPanel*>("HorzColorPanel");
  ASSERT_NE(horz, nullptr);
  ASSERT_NE(frame.findChild<TQDLColorPanel*>("VertColorPanel"), nullptr);
  // Calls the click handler directly, which opens the fake dialog and passes its colour to
  // SetHorzColor.
  horz->OnClick(horz);
  EXPECT_EQ(grid->Horz.G, 200) << "the colour chosen in the dialog";
  EXPECT_EQ(horz->Value(), 0xFF00C800u);

  auto* show = frame.findChild<QAbstractButton*>("ShowBtn");
  ASSERT_NE(show, nullptr);
  EXPECT_FALSE(show->isVisible()) << "no document";
  windows->Add(std::shared_ptr<TDocumentData>());  // the grid needs no document
  // Adding the window alone does not update the panel; this message makes it re-check whether the
  // Show button applies.
  messenger->Send<TDocumentsActiveChangedMessage>(this, -1, 1);
  EXPECT_TRUE(show->isVisible()) << "a document whose grid is hidden";
  auto* menu = frame.findChild<QMenu*>("ToolPopupMenu");
  ASSERT_NE(menu, nullptr);
  // The menu sets its actions' enabled state on aboutToShow, so the signal is emitted by hand
  // before each check of the actions.
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "Show");
  EXPECT_TRUE(menu->actions()[0]->isEnabled());
  EXPECT_FALSE(menu->actions()[1]->isEnabled()) << "nothing to reset while hidden";
  show->click();
  EXPECT_TRUE(grid->Visible);
  EXPECT_FALSE(show->isVisible());
  emit menu->aboutToShow();
  EXPECT_FALSE(menu->actions()[0]->isEnabled());
  // Once the grid is visible, Reset is enabled, and triggering it calls the tool's Reset exactly
  // once.
  menu->actions()[1]->trigger();
  EXPECT_EQ(grid->Resets, 1);

  auto* spacing = frame.findChild<TQDLComboTrackBar*>("SpacingEdit");
  ASSERT_NE(spacing, nullptr);
  // Three values on one control count as one edit: the first write opens an undo step and the next
  // two merge into it.
  spacing->SetValue(50);
  spacing->SetValue(60);
  spacing->SetValue(70);
  EXPECT_EQ(grid->Merges, (std::vector<bool>{false, true, true})) << "one undo step for one edit";
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
