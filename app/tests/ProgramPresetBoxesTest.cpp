// The option panels' preset boxes as the program makes them: every box of a kind opens
// the way the last one was left, through the shared selector service, its session
// entry and its menus.
#include <gtest/gtest.h>

#include "app/tests/ProgramTypes.h"
#include "platform/ui/tests/TestApplication.h"
#include "services/interfaces/SessionStore.h"
#include "tools/interfaces/Tools.h"
#include "ui/controls/Popup.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/base/DockFrame.h"
#include "ui/dialogs/presets/PresetSelectorHelper.h"
#include "ui/mainwindow/interfaces/PaletteFactories.h"
#include "ui/tooloptions/OptionsFrame.h"

namespace velvorin {
namespace {

using TSel = TPresetManagerSelector;

std::unique_ptr<QWidget> MakePanel(TContainer& Container, TToolName Tool) {
  return std::unique_ptr<QWidget>(Container.Resolve<IToolOptionsFrameFactory>(EnumName(Tool))->Create());
}

TQDLPresetComboBox* Box(QWidget& Panel, const char* Name) {
  return Panel.findChild<TQDLPresetComboBox*>(QString::fromLatin1(Name));
}

TEST(ProgramPresetBoxesTest, GradientBoxesShareTheirDropDownThroughTheServiceAndTheSession) {
  testing::TestApplication();
  TContainer& container = testing::ProgramContainer();
  auto helper = container.Resolve<IPresetManagerSelectorHelper>();
  auto session = container.Resolve<ISessionEntry>("TPresetManagerSelectorHelperSession");
  ASSERT_EQ(session->GetSection(), TSessionSection::Windows);

  const auto bucket = MakePanel(container, TToolName::PaintBucket);
  const auto gradient = MakePanel(container, TToolName::Gradient);
  TQDLPresetComboBox* bucketBox = Box(*bucket, "GradientBox");
  TQDLPresetComboBox* gradientBox = Box(*gradient, "GradientBox");
  ASSERT_NE(bucketBox, nullptr);
  ASSERT_NE(gradientBox, nullptr);
  EXPECT_EQ(bucketBox->DropDownMinSize(), QSize(185, 120));
  EXPECT_EQ(bucketBox->toolTip(), "Gradient");

  bucketBox->DropDown();
  bucketBox->DropDownWindow()->resize(333, 244);
  bucketBox->CloseDropDown();
  gradientBox->DropDown();
  EXPECT_EQ(gradientBox->DropDownSize(), QSizeF(333, 244)) << "the other panel's box opens as the first was left";
  gradientBox->CloseDropDown();

  // The kind's menu sets the style of the box it was opened for and of every later one.
  auto* menus = dynamic_cast<TPresetManagerSelectorHelper*>(helper.get());
  ASSERT_NE(menus, nullptr);
  TPresetManagerBasePopupMenu* menu = menus->PopupMenu(TSel::Gradient);
  ASSERT_NE(menu, nullptr);
  for (const char* key : {"MenuGradientEdit", "MenuGradientRename", "MenuGradientDelete", "MenuGradientIconStyle"})
    EXPECT_NE(menu->Item(key), nullptr) << key;
  menu->SetPopupComponent(bucketBox);
  menu->UpdateItems();
  menu->Item("MenuGradientIconStyle")->trigger();
  EXPECT_EQ(bucketBox->Style(), TQDLPresetViewStyle::Icons);
  gradientBox->DropDown();
  EXPECT_EQ(gradientBox->Style(), TQDLPresetViewStyle::Icons);
  gradientBox->CloseDropDown();

  // Kept with the session and given back at the next start.
  TSessionValues values;
  ASSERT_TRUE(session->SaveValues(&values));
  EXPECT_EQ(values["PresetSelector.GradientViewWidth"], "333");
  EXPECT_EQ(values["PresetSelector.GradientViewHeight"], "244");
  EXPECT_EQ(values["PresetSelector.GradientViewStyle"], "Icons");
  values["PresetSelector.GradientViewWidth"] = "400";
  values["PresetSelector.GradientViewStyle"] = "List";
  ASSERT_TRUE(session->LoadValues(&values));
  bucketBox->DropDown();
  EXPECT_EQ(bucketBox->DropDownSize(), QSizeF(400, 244));
  EXPECT_EQ(bucketBox->Style(), TQDLPresetViewStyle::List);
  bucketBox->CloseDropDown();
}

// The brush panel's and the Brush palette's boxes are the service's kinds, the texture
// boxes paper boxes whose drop-down keeps room for the texture's own editors.
TEST(ProgramPresetBoxesTest, BrushPanelBoxesTakeTheirKindsMinimumAndHint) {
  testing::TestApplication();
  TContainer& container = testing::ProgramContainer();
  // The brush tool keeps its settings from its start-up step on.
  container.Resolve<ITools>()->Initialize();
  const auto brush = MakePanel(container, TToolName::Brush);
  struct TCase {
    const char* Name;
    QSize Minimum;
    const char* Hint;
  };
  for (const TCase& c : {TCase{"BrushCapturedBox", {185, 120}, "Captured"}, TCase{"BrushTextureBox", {255, 210}, "Paper"},
                         TCase{"BrushImagestampBox", {185, 120}, "Imagestamp"},
                         TCase{"BrushGradientBox", {185, 120}, "Gradient"}}) {
    SCOPED_TRACE(c.Name);
    TQDLPresetComboBox* box = Box(*brush, c.Name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->DropDownMinSize(), c.Minimum);
    EXPECT_EQ(box->toolTip(), c.Hint);
  }
  // The Brush palette's sections have the same kinds' boxes.
  std::unique_ptr<QWidget> palette(container.Resolve<IPaletteFrameFactory>("TBrushFrame")->Create());
  // The palette makes its sections when it first shows.
  palette->show();
  for (const TCase& c : {TCase{"BrushCapturedBox", {185, 120}, "Captured"},
                         TCase{"BrushGrainTextureBox", {255, 210}, "Paper"},
                         TCase{"BrushImagestampBox", {185, 120}, "Imagestamp"},
                         TCase{"BrushGradientBox", {185, 120}, "Gradient"}}) {
    SCOPED_TRACE(c.Name);
    TQDLPresetComboBox* box = Box(*palette, c.Name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->DropDownMinSize(), c.Minimum);
    EXPECT_EQ(box->toolTip(), c.Hint);
  }
  // Its menu reaches the brushes' preset operations.
  auto* frame = dynamic_cast<TQDLDockFrame*>(palette.get());
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->Menu(), nullptr);
  emit frame->Menu()->aboutToShow();
  auto* save = frame->Menu()->findChild<QAction*>("MenuSaveVariant");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->isEnabled());
}

}  // namespace
}  // namespace velvorin
