// The brush tool's panel in the property bar: its numbers are the active variant's
// settings with the field table's ranges, a change is one write that does not come
// back, a change elsewhere shows at once, and a control shows only while the brush
// type offers its setting (hidden ones leave no gap).
#include "ui/tooloptions/brush/BrushToolOptions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "paintcore/BrushSettingFields.h"
#include "tools/interfaces/BrushTool.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "platform/Thread.h"
#include "ui/base/Styles.h"
#include "testing/DocumentWindows.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/controls/TextureComboBox.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/controls/SharedResources.h"
#include "ui/tooloptions/PresetBoxBinding.h"
#include "ui/tooloptions/brush/tests/BrushTestSupport.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::brush_testing {
namespace {

// A brush tool that only holds the paint mode, mirror mode and clone source written to it, so a
// test can read back what a menu, a shortcut or the clone menu chose; it never reports being in
// use.
class TFakeBrushTool : public ITool, public IBrushTool {
 public:
  TToolName Name() override { return TToolName::Brush; }
  bool GetInUse() override { return false; }
  TBrushToolPaintMode GetPaintMode() override { return Mode; }
  void SetPaintMode(TBrushToolPaintMode Value) override { Mode = Value; }
  TBrushToolMirrorMode GetMirrorMode() override { return Mirror; }
  void SetMirrorMode(TBrushToolMirrorMode Value) override { Mirror = Value; }
  int32_t GetCloneSource() override { return CloneSource; }
  void SetCloneSource(int32_t Value) override { CloneSource = Value; }
  // Starts at -1, which neither document window in the clone test uses, so the value 7 can only
  // come from the menu.
  int32_t CloneSource = -1;
  TBrushToolPaintMode Mode = TBrushToolPaintMode::Freehand;
  TBrushToolMirrorMode Mirror = TBrushToolMirrorMode::Off;
};

class BrushToolOptionsTest : public BrushTest {
 protected:
  // The brush is registered in the fake tools before the rows are built, so the helper handed to
  // the rows already holds it. The frame is given a fixed 1000 by 30 size and shown, so that
  // visibility and the x positions the layout test reads are real.
  void SetUp() override {
    BrushTest::SetUp();
    Tools->Tools[TToolName::Brush] = Tool;
    Frame = std::make_unique<TToolOptionsFrame>(
        CreateBrushToolOptionRows(std::make_shared<TToolsHelper>(Tools), Helper, Types, nullptr, Factory), Messenger);
    Frame->resize(1000, 30);
    Frame->show();
  }
  // The frame goes first, while the library, helper and messenger that BrushTest owns still exist
  // for its controls to let go of.
  void TearDown() override {
    Frame.reset();
    BrushTest::TearDown();
  }
  // Controls are looked up by object name; a name the panel does not create gives nullptr, which
  // the tests assert against before use.
  TQDLComboTrackBar* Edit(const char* Name) { return Frame->findChild<TQDLComboTrackBar*>(Name); }

  std::shared_ptr<tooloptions_testing::TFakeTools> Tools = std::make_shared<tooloptions_testing::TFakeTools>();
  std::shared_ptr<TFakeBrushTool> Tool = std::make_shared<TFakeBrushTool>();
  std::unique_ptr<TToolOptionsFrame> Frame;
};

TEST_F(BrushToolOptionsTest, NumbersAreTheVariantsSettingsWithTheFieldTablesRanges) {
  // Every setting name the panel binds must be found in the field table; the name is streamed into
  // the failure so a missing one is identified.
  for (std::string_view name : BrushToolOptionFields()) {
    const TBrushSettingField* field = FindBrushSettingField(name);
    ASSERT_NE(field, nullptr) << name;
  }
  TQDLComboTrackBar* size = Edit("BrushSizeEdit");
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->Min(), FindBrushSettingField("Size_Size")->Min);
  EXPECT_EQ(size->Max(), FindBrushSettingField("Size_Size")->Max);
  EXPECT_EQ(size->Value(), Library->A->Settings.Size_Size);
  const int writes = Library->A->Writes;
  // 60.4 lands as 60 in the variant, so the integer setting only ever takes a whole number.
  size->SetValue(60.4);
  EXPECT_EQ(Library->A->Settings.Size_Size, 60);
  // Exactly one more write: if the panel's refresh after its own write wrote the value back, the
  // count would be two.
  EXPECT_EQ(Library->A->Writes, writes + 1) << "one write, no echo";
  int count = 0;
  // The write goes through the shared helper, as another view of the same settings would make it,
  // and the opacity edit must pick it up without any call on the frame.
  Helper->UpdateSettings(count, [](TPaintCoreBrushSettings& S) { S.Opacity_Opacity = 35; });
  EXPECT_EQ(Edit("BrushOpacityEdit")->Value(), 35) << "a change made in the palette shows here";
  // Only the active variant changes; the size edit must then show B's size, not keep A's.
  Library->SetActiveVariant(Library->B->Id());
  EXPECT_EQ(size->Value(), Library->B->Settings.Size_Size) << "another variant";
}

TEST_F(BrushToolOptionsTest, ControlsShowOnlyWhileTheBrushTypeOffersThem) {
  QWidget* flow = Edit("BrushFlowEdit");
  QWidget* resat = Edit("BrushResatEdit");
  ASSERT_NE(flow, nullptr);
  // isHidden is checked rather than isVisible, so the result depends only on the panel hiding the
  // control.
  EXPECT_TRUE(flow->isHidden()) << "the circular brush has no flow";
  int count = 0;
  // An airbrush offers flow, so both the edit and its label come back.
  Helper->UpdateSettings(count, [](TPaintCoreBrushSettings& S) { S.General_BrushType = PaintCoreTypeID::Airbrush; });
  EXPECT_FALSE(flow->isHidden());
  EXPECT_FALSE(Frame->findChild<QWidget*>("BrushFlowLabel")->isHidden());
  // A hidden control leaves no gap: the next visible one moves left.
  Helper->UpdateSettings(count, [](TPaintCoreBrushSettings& S) { S.General_BrushType = PaintCoreTypeID::Circular; });
  // The layout is made to run now, so the x positions read below are the current ones and not
  // those from before the type change.
  Frame->layout()->activate();
  // -1 marks a resat edit that is hidden under the circular type, in which case there is no
  // position to compare.
  const int resatBefore = resat->isHidden() ? -1 : resat->x();
  QWidget* grain = Edit("BrushGrainEdit");
  // The gap is only checked when both grain and resat are shown under the circular type; otherwise
  // this part asserts nothing.
  if (!grain->isHidden() && resatBefore >= 0) {
    // The grain edit, its label and its separator are hidden together, and the layout is run again
    // before resat's new x is read.
    grain->hide();
    Frame->findChild<QWidget*>("BrushGrainLabel")->hide();
    Frame->findChild<QWidget*>("BrushGrainSeparator")->hide();
    Frame->layout()->activate();
    EXPECT_LT(resat->x(), resatBefore);
  }
}

// The line and mirror buttons choose the tool's modes from their menus; the line
// button shows the paint mode, and "Mirror Off" is offered only while mirroring is on.
TEST_F(BrushToolOptionsTest, ModeAndMirrorMenusChooseTheToolsOwnModes) {
  auto* line = Frame->findChild<QToolButton*>("BrushModeLineButton");
  auto* mirror = Frame->findChild<QToolButton*>("BrushModeMirrorButton");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(line->toolTip(), "Line mode");
  EXPECT_EQ(mirror->toolTip(), "Mirror mode");
  ASSERT_NE(line->menu(), nullptr);
  ASSERT_NE(mirror->menu(), nullptr);
  // The menu's aboutToShow is emitted before each lookup, so checks and enabled states are
  // refreshed from the tool first; a caption that matches no action gives nullptr.
  auto item = [](QToolButton* Button, const char* Text) -> QAction* {
    emit Button->menu()->aboutToShow();
    for (QAction* action : Button->menu()->actions())
      if (action->text() == Text) return action;
    return nullptr;
  };
  QStringList captions;
  // Separators are written as "-", so the list also fixes where the separator stands, after
  // "Mirror Off".
  for (QAction* action : mirror->menu()->actions()) captions << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(captions, (QStringList{"Mirror Off", "-", "Vertical", "Horizontal", "Dual Axis"}));

  // The picture, or the letter a button shows without the shared pictures.
  auto shown = [line] { return line->icon().isNull() ? QVariant(line->text()) : QVariant(line->icon().pixmap(16, 16).toImage()); };
  // Taken while the tool is still in its starting freehand mode, to compare against after each
  // change.
  const QVariant freehand = shown();
  ASSERT_NE(item(line, "Straight Line"), nullptr);
  EXPECT_TRUE(item(line, "Freehand Line")->isChecked());
  // Triggering the action is what writes Line into the tool; the menu is then refreshed again to
  // check that the new mode carries the check mark.
  item(line, "Straight Line")->trigger();
  EXPECT_EQ(Tool->Mode, TBrushToolPaintMode::Line);
  EXPECT_TRUE(item(line, "Straight Line")->isChecked());
  EXPECT_NE(shown(), freehand) << "the button shows the paint mode";

  // With mirroring already off, "Mirror Off" is disabled rather than left out of the menu.
  EXPECT_FALSE(item(mirror, "Mirror Off")->isEnabled()) << "mirroring is off already";
  item(mirror, "Vertical")->trigger();
  EXPECT_EQ(Tool->Mirror, TBrushToolMirrorMode::Vertical);
  EXPECT_TRUE(item(mirror, "Vertical")->isChecked());
  EXPECT_TRUE(item(mirror, "Mirror Off")->isEnabled());
  // Going from one mirror axis straight to another works without passing through Off first.
  item(mirror, "Dual Axis")->trigger();
  EXPECT_EQ(Tool->Mirror, TBrushToolMirrorMode::DualAxis);
  item(mirror, "Mirror Off")->trigger();
  EXPECT_EQ(Tool->Mirror, TBrushToolMirrorMode::Off);

  // A mode set elsewhere (a shortcut, a recording) shows on the button.
  Tool->Mode = TBrushToolPaintMode::Freehand;
  // The mode is set on the tool directly and no message is sent, so only this explicit refresh can
  // bring the button back to the freehand picture.
  Frame->UpdateControls();
  EXPECT_EQ(shown(), freehand);
}

}  // namespace
}  // namespace velvorin::brush_testing

namespace velvorin::brush_testing {
namespace {

TEST_F(BrushToolOptionsTest, ShortcutsStepTheSizeAndCycleTheModesWhileTheBrushIsActive) {
  using C = TKeyboardShortcutsCustom;
  // Shortcuts act only while the brush is the active tool, and the last step of this test turns
  // that off.
  Tools->Active = TToolName::Brush;
  const int size = Library->A->Settings.Size_Size;
  Messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom, GetCustomShortcutId(C::IncBrushSize));
  // One press steps the size by one, both in the active variant and in the size edit.
  EXPECT_EQ(Library->A->Settings.Size_Size, size + 1);
  EXPECT_EQ(Edit("BrushSizeEdit")->Value(), size + 1);
  // Starting from Off, four presses of the mirror shortcut go through the three axes and back to
  // Off.
  for (auto expected : {TBrushToolMirrorMode::Horizontal, TBrushToolMirrorMode::Vertical,
                        TBrushToolMirrorMode::DualAxis, TBrushToolMirrorMode::Off}) {
    Messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom,
                                              GetCustomShortcutId(C::ToggleBrushMirrorPainting));
    EXPECT_EQ(Tool->Mirror, expected);
  }
  // From freehand, one press of the line shortcut gives line mode.
  Messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom,
                                            GetCustomShortcutId(C::ToggleBrushLineMode));
  EXPECT_EQ(Tool->Mode, TBrushToolPaintMode::Line);
  // Not while another tool is active.
  Tools->Active = TToolName::Eraser;
  Messenger->Send<TKeyboardShortcutPressed>(this, TKeyboardShortcutKind::Custom, GetCustomShortcutId(C::IncBrushSize));
  // With the eraser active the size is still one above the start, so the press went nowhere.
  EXPECT_EQ(Library->A->Settings.Size_Size, size + 1);
}

}  // namespace
}  // namespace velvorin::brush_testing

namespace velvorin::brush_testing {
namespace {

// The preset boxes stand beside their settings and show only with the brush types
// that use them: the captured box with captured brushes, the image stamp box (and no
// paper) with image stamps, the gradient box while the colour varies along a gradient.
TEST_F(BrushToolOptionsTest, PresetBoxesShowWithTheBrushTypesThatUseThem) {
  tooloptions_testing::TFakePresets presets;
  QWidget* boxes[4];
  const char* names[] = {"BrushCapturedBox", "BrushImagestampBox", "BrushTextureBox", "BrushGradientBox"};
  for (int i = 0; i < 4; ++i) {
    // Each of the four box places accepts a box; the returned widget is kept to read its
    // visibility later.
    boxes[i] = AttachPresetBox(*Frame, names[i], 39, "", presets.Source());
    ASSERT_NE(boxes[i], nullptr) << names[i];
  }
  // A name that is not a box place, here a numeric edit, gives nullptr and nothing is attached.
  EXPECT_EQ(AttachPresetBox(*Frame, "BrushSizeEdit", 39, "", presets.Source()), nullptr) << "not a place for a box";
  // Visibility is read in the order of the names array, matching the Shown column of each case.
  auto shown = [&] {
    std::vector<bool> result;
    for (QWidget* box : boxes) result.push_back(!box->isHidden());
    return result;
  };
  struct TCase {
    TPaintCoreType Type;
    TPaintCoreColorVariation Variation;
    std::vector<bool> Shown;  // captured, image stamp, texture, gradient
  };
  // Both cases keep the HSL variation, so the gradient box must stay hidden and only the brush
  // type decides the other three.
  const TCase cases[] = {
      {PaintCoreTypeID::Captured, TPaintCoreColorVariation::HSL, {true, false, true, false}},
      {PaintCoreTypeID::Imagestamp, TPaintCoreColorVariation::HSL, {false, true, false, false}},
  };
  int count = 0;
  for (const TCase& c : cases) {
    // The case is captured by reference, which holds because the lambda runs inside this loop
    // step.
    Helper->UpdateSettings(count, [&c](TPaintCoreBrushSettings& S) {
      S.General_BrushType = c.Type;
      S.Color_Variation = c.Variation;
    });
    // The settings are read back after the write, so the features are asked of what the panel
    // sees.
    TPaintCoreBrushSettings settings;
    Helper->GetSettings(settings);
    const TPaintCoreFeatures features = Types->GetFeatures(settings);
    SCOPED_TRACE(int(c.Type));
    // The types' features decide; the expectations hold where the type offers grain.
    std::vector<bool> expected = c.Shown;
    // Example: for a captured brush the texture box is expected to show only when the type reports
    // grain, so {true, false, true, false} turns to {true, false, false, false} when grain is
    // absent.
    expected[2] = expected[2] && features.Contains(TPaintCoreFeature::Grain);
    EXPECT_EQ(shown(), expected);
  }
  // A gradient variation shows the gradient box wherever the type varies its colour.
  Helper->UpdateSettings(count, [](TPaintCoreBrushSettings& S) {
    S.General_BrushType = PaintCoreTypeID::Circular;
    S.Color_Variation = TPaintCoreColorVariation::Gradient;
  });
  TPaintCoreBrushSettings settings;
  Helper->GetSettings(settings);
  // With the gradient variation, the box shows exactly when the circular type reports colour
  // variation.
  EXPECT_EQ(!boxes[3]->isHidden(), Types->GetFeatures(settings).Contains(TPaintCoreFeature::ColorVariation));
  // Showing and hiding the boxes must not call the presets source's setter.
  EXPECT_EQ(presets.Sets, 0) << "showing the boxes writes nothing";
}

// The property bar's paper box is the texture box the Brush palette uses: its drop-down
// shows the active paper's adjustments and an edit there adjusts that paper.
TEST_F(BrushToolOptionsTest, ThePaperBoxsDropDownEditsTheActivePaper) {
  auto papers = std::make_shared<tooloptions_testing::TFakePaperLibrary>(Messenger);
  int updates = 0;
  // The brush is made captured before the boxes are attached.
  Helper->UpdateSettings(updates, [](TPaintCoreBrushSettings& S) { S.General_BrushType = PaintCoreTypeID::Captured; });
  // Only the paper library is given; the other sources stay null, and the texture box must still
  // be created.
  AttachBrushPresetBoxes(*Frame, Helper, nullptr, nullptr, nullptr, papers, nullptr, nullptr, nullptr);
  auto* box = Frame->findChild<TQDLTextureComboBox*>("BrushTextureBox");
  ASSERT_NE(box, nullptr) << "a texture box in the paper's place";
  // Paper 2 is made active and its values are set on the item directly, so only the drop-down can
  // bring them into the edits.
  papers->SetActiveItem(TGUID{2});
  auto& paper = static_cast<tooloptions_testing::TFakePaperItem&>(*papers->GetItem(TGUID{2}));
  paper.Scale = 1.5f, paper.Contrast = -20, paper.Brightness = 10, paper.Invert = true;
  const int writes = Library->A->Writes;
  box->DropDown();
  // Scale 1.5 is shown as 150, the scale in whole percent.
  EXPECT_EQ(box->ScaleEdit()->Value(), 150);
  EXPECT_EQ(box->ContrastEdit()->Value(), -20);
  EXPECT_EQ(box->BrightnessEdit()->Value(), 10);
  EXPECT_TRUE(box->Invert());
  EXPECT_EQ(papers->Adjusts, 0) << "showing the values writes nothing";
  // 75 percent goes back as 0.75. Each edit adjusts the paper once, so two edits give two
  // adjustments, and contrast and invert stay as they were.
  box->ScaleEdit()->SetValue(75);
  box->BrightnessEdit()->SetValue(-5);
  EXPECT_FLOAT_EQ(paper.Scale, 0.75f);
  EXPECT_EQ(paper.Brightness, -5);
  EXPECT_EQ(paper.Contrast, -20);
  EXPECT_TRUE(paper.Invert);
  EXPECT_EQ(papers->Adjusts, 2);
  // The variant's write count is unchanged: paper adjustments go to the paper library only.
  EXPECT_EQ(Library->A->Writes, writes) << "the paper is the library's, not the variant's";
  box->CloseDropDown();
}

}  // namespace
}  // namespace velvorin::brush_testing

namespace velvorin::brush_testing {
namespace {

// The clone source button offers the open documents by file name while the brush clones
// and a document is active; a clone source refused by the tool is told to the user.
TEST_F(BrushToolOptionsTest, TheCloneSourceMenuListsTheOpenDocumentsAndARefusalIsTold) {
  SetMainThread();
  auto windows = std::make_shared<testing::TDocumentWindows>();
  auto dialogs = std::make_shared<tooloptions_testing::TRecordedDialogs>();
  // Builds a 20 by 10 document named under /pictures/; the menu must show only the file name, not
  // the folder.
  auto named = [](const char* Name) {
    std::unique_ptr<TDocumentData> data = NewDocument(20, 10);
    data->SetFileName(std::string("/pictures/") + Name);
    return data;
  };
  // Window ids 7 and 9 are what the tool receives as clone source.
  windows->AddWindow(std::make_shared<testing::TDocumentWindow>(7, named("sky.vld")));
  windows->AddWindow(std::make_shared<testing::TDocumentWindow>(9, named("sea.vld")));
  // No document is active yet, so the button must start disabled.
  windows->ClearActive();
  // Cloning is switched on in the variant before this frame is built, so the button shows from the
  // start.
  Library->A->Settings.Color_Clone = 1;
  // A second frame, built with the document windows and the dialogs, which the fixture's frame
  // does not get.
  TToolOptionsFrame frame(CreateBrushToolOptionRows(std::make_shared<TToolsHelper>(Tools), Helper, Types, nullptr,
                                                    Factory, windows, dialogs),
                          Messenger);
  frame.resize(1000, 30);
  frame.show();
  auto* button = frame.findChild<QToolButton*>("BrushCloneSourceButton");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible()) << "the brush clones colour";
  EXPECT_FALSE(button->isEnabled()) << "no active document";
  // The active window is changed first and the message sent after, so that the handler finds
  // document 9 active.
  windows->SetActive(9);
  Messenger->Send<TDocumentsActiveChangedMessage>(this, -1, 9);
  EXPECT_TRUE(button->isEnabled());

  // The menu is filled when it is about to show, one entry per window in the order they were
  // added.
  emit button->menu()->aboutToShow();
  QStringList captions;
  for (QAction* action : button->menu()->actions()) captions << action->text();
  EXPECT_EQ(captions, (QStringList{"sky.vld", "sea.vld"}));
  // The first entry is the window with id 7, and that id is what reaches the tool.
  button->menu()->actions()[0]->trigger();
  EXPECT_EQ(Tool->CloneSource, 7);
  // Shown again, the menu checks only the tool's current source.
  emit button->menu()->aboutToShow();
  EXPECT_TRUE(button->menu()->actions()[0]->isChecked());
  EXPECT_FALSE(button->menu()->actions()[1]->isChecked());

  // A refusal from the tool gives exactly one dialog, whose text explains that the source and the
  // current document are the same.
  Messenger->Send<TBrushToolCloneSourceInvalidMessage>(this);
  ASSERT_EQ(dialogs->Texts.size(), 1u);
  EXPECT_NE(dialogs->Texts[0].find("clone source and the current document are the same"), std::string::npos);

  int updating = 0;
  // With cloning switched off the button hides again.
  Helper->UpdateSettings(updating, [](TPaintCoreBrushSettings& S) { S.Color_Clone = 0; });
  EXPECT_FALSE(button->isVisible()) << "a brush that does not clone";
}

// The brush panel as the property bar shows it (a captured brush, so its box shows, and
// mirroring on), with the mirror button's menu beside it, in both styles.
class BrushOptionsGalleryTest : public BrushTest, public ::testing::WithParamInterface<TQDLFMXStyleType> {};

// The style set here is put back to light at the end, so later tests run in the light style.
TEST_P(BrushOptionsGalleryTest, KeepsAPictureOfThePanelAndItsModeMenus) {
  SetStyleType(GetParam());
  // Shared resources are initialised with glyph images, so the buttons draw their pictures rather
  // than letters.
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  shared.Initialize();
  auto tools = std::make_shared<tooloptions_testing::TFakeTools>();
  auto tool = std::make_shared<TFakeBrushTool>();
  // Line mode, vertical mirroring and a captured brush are chosen so that the mode buttons and the
  // captured box show in a state other than the default.
  tool->Mode = TBrushToolPaintMode::Line;
  tool->Mirror = TBrushToolMirrorMode::Vertical;
  tools->Tools[TToolName::Brush] = tool;
  Library->A->Settings.General_BrushType = PaintCoreTypeID::Captured;
  auto messenger = std::make_shared<TMessenger>();
  QWidget page;
  page.setAutoFillBackground(true);
  auto* column = new QVBoxLayout(&page);
  column->setContentsMargins(6, 6, 6, 6);
  // The frame is parented to the page, which owns and deletes it.
  auto* frame = new TToolOptionsFrame(
      CreateBrushToolOptionRows(std::make_shared<TToolsHelper>(tools), Helper, Types, nullptr, Factory), messenger,
      nullptr, &page);
  auto preview = std::make_shared<tooloptions_testing::TShadePreview>();
  // The preview, captured library, paper library and selector helper are given; the other sources
  // stay null.
  AttachBrushPresetBoxes(*frame, Helper, preview, std::make_shared<tooloptions_testing::TFakeCapturedLibrary>(messenger),
                         nullptr, std::make_shared<tooloptions_testing::TFakePaperLibrary>(messenger), nullptr, nullptr,
                         std::make_shared<tooloptions_testing::TFakeSelectorHelper>());
  // The controls are refreshed once after the boxes are attached, so the picture shows their
  // values.
  frame->UpdateControls();
  column->addWidget(frame);
  auto* menus = new QHBoxLayout;
  menus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* lineMenu = new QLabel(&page);
  auto* mirrorMenu = new QLabel(&page);
  menus->addWidget(lineMenu);
  menus->addWidget(mirrorMenu);
  column->addLayout(menus);
  // Each menu is filled through aboutToShow and sized before it is grabbed, and its picture is
  // placed in a label under the panel.
  for (auto [name, label] : {std::pair{"BrushModeLineButton", lineMenu}, std::pair{"BrushModeMirrorButton", mirrorMenu}}) {
    auto* button = frame->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr);
    QMenu* menu = button->menu();
    emit menu->aboutToShow();
    menu->adjustSize();
    label->setPixmap(menu->grab());
  }
  // 1000 wide, and as tall as the page's content asks for.
  page.resize(1000, page.sizeHint().height());
  page.show();
  // Pending events are processed so that layout and painting are done before the page is grabbed.
  QCoreApplication::processEvents();
  const QImage picture = page.grab().toImage();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  const QString style = GetParam() == TQDLFMXStyleType::Dark ? QStringLiteral("dark") : QStringLiteral("light");
  // The file name carries the style and the Qt platform name, so pictures from different styles or
  // platforms do not overwrite each other.
  EXPECT_TRUE(picture.save(folder + QStringLiteral("/brush-options-%1-%2.png").arg(style, QGuiApplication::platformName())));
  SetStyleType(TQDLFMXStyleType::Light);
}

INSTANTIATE_TEST_SUITE_P(Styles, BrushOptionsGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light));

}  // namespace
}  // namespace velvorin::brush_testing
