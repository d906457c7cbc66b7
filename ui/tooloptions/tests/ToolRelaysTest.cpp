// The real tools' warnings and hand-overs reach their panels: a locked or empty move,
// a selection of nothing or of too little to show, a crop frame beside the canvas each
// show their box (once the user switches a warning off, never again; never while a
// recording plays back); a press on the move tool's transform frame becomes a layer
// transform that scales the layer and gives the move tool back; the move tool's right
// click lists the layers and the selection tools' right click offers the selection
// commands, each running through the command factory.
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "document/LayerAccess.h"
#include "files/events/Interfaces.h"
#include "platform/ui/Keys.h"
#include "services/Dialogs.h"
#include "tessel/BitmapHelper.h"
#include "tools/Tools.h"
#include "tools/crop/CropTool.h"
#include "tools/lasso/LassoTool.h"
#include "tools/move/MoveTool.h"
#include "tools/selection/SelectionTool.h"
#include "tools/selection/tests/SelectionTestSupport.h"
#include "tools/transform/LayerTransformTool.h"
#include "tools/transform/SelectionTransformTool.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/ToolRelays.h"
#include "commands/tests/CommandFakes.h"

namespace velvorin::tool_testing {
namespace {

// The boxes the dialogs service would show: what they said, and a user who may tick
// "Do not show again".
class TRecordedBoxes : public IDialogBoxes {
 public:
  // Records the text, the type and whether the caller offered a "Do not show again" flag; when it
  // did, SwitchOff is written into it as the user's tick. The answer is always OK.
  TModalResult MessageDlg(const std::string& Message, const std::string&, TQDLMsgDlgType Type, TQDLMsgDlgButtons,
                          const TTranslateProc&, bool* DoNotShowAgain) override {
    Texts.push_back(Message);
    Types.push_back(Type);
    Switchable.push_back(DoNotShowAgain != nullptr);
    if (DoNotShowAgain) *DoNotShowAgain = SwitchOff;
    return mrOk;
  }
  // Input and directory queries always report a cancel.
  bool InputQuery(const std::string&, const std::string&, const TTranslateProc&, std::string&) override {
    return false;
  }
  bool SelectDirectory(const std::string&, std::string&) override { return false; }
  // Only the latest box is searched, and Said is false when no box has been shown.
  bool Said(const std::string& Part) const {
    return !Texts.empty() && Texts.back().find(Part) != std::string::npos;
  }
  std::vector<std::string> Texts;
  std::vector<TQDLMsgDlgType> Types;
  std::vector<bool> Switchable;
  bool SwitchOff = false;
};

class ToolRelaysTest : public SelectionToolTestBase {
 protected:
  // A 300×200 document with a white background and one opaque layer "Paint" at (50, 40)-(150,
  // 100), shown at scale 1 so the document points used by At land at predictable viewport
  // positions.
  void SetUp() override {
    SelectionToolTestBase::SetUp();
    Doc = NewDocument(300, 200);
    Doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    Paint = AddLayer("Paint", 50, 40, 100, 60);
    Doc->History()->Start("New");
    Window = OpenWindow(Doc.get(), true);
    Window->Viewer->resize(640, 480);
    Window->Viewer->SetScale(1);
    Move = std::make_shared<TMoveTool>(Documents, Messenger, Frames, Interaction, QuickInfo, Localization, Preferences,
                                       Colors);
    Transform = std::make_shared<TLayerTransformTool>(Documents, Messenger, Preferences, Localization, Interaction,
                                                      nullptr, Factory, Check, Progress, Frames);
    SelectionTransform = std::make_shared<TSelectionTransformTool>(Documents, Messenger, Preferences, Localization,
                                                                   Interaction, nullptr, Factory, Check, Progress,
                                                                   Frames);
    Selection = std::make_shared<TSelectionTool>(Documents, Messenger, Frames, QuickInfo, Interaction, Check,
                                                 Localization, Progress, Factory, Preferences);
    Crop = std::make_shared<TCropTool>(Documents, Messenger, Localization, Interaction, QuickInfo, Preferences,
                                       Factory, Check, Frames, Progress, Colors);
    // The registry gets the five real tools and must be initialized before the helper and the
    // panels use it.
    Tools = std::make_shared<TTools>(
        Messenger, std::vector<std::shared_ptr<ITool>>{Move, Transform, SelectionTransform, Selection, Crop});
    Tools->Initialize();
    Helper = std::make_shared<TToolsHelper>(Tools);
    // The real dialogs service runs over the recording boxes, so the warning preferences are
    // handled by real code while the boxes only record and answer.
    RealDialogs = std::make_shared<TDialogs>(Preferences, Localization, Boxes);
    Services.CommandFactory = Factory;
    Services.Documents = Documents;
    Services.Dialogs = RealDialogs;
  }
  void TearDown() override {
    // Panels are destroyed first, then the registry and the tools, and only then the base fixture,
    // so no panel outlives the tools it reads.
    Panels.clear();
    Tools.reset();
    Move.reset();
    Transform.reset();
    SelectionTransform.reset();
    Selection.reset();
    Crop.reset();
    SelectionToolTestBase::TearDown();
  }
  TPixelLayer* AddLayer(const char* Name, int32_t X, int32_t Y, int32_t W, int32_t H) {
    // NewPixel makes the new layer active, which is why it is read back through Active().
    Doc->Layer()->NewPixel(Name, W, H, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    TPixelLayer* layer = Doc->Layer()->Active();
    // The rectangle runs from (X, Y) to (X + W, Y + H): "Paint" with 50, 40, 100, 60 covers (50,
    // 40)-(150, 100).
    layer->SetLocation(TFloatRect{float(X), float(Y), float(X + W), float(Y + H)});
    TTesselBitmapHelper::FillRect8(*layer->Pixel(), 0, 0, W, H, 0xFF336699);
    return layer;
  }
  // The tool's panel as the property bar makes it.
  TToolOptionsFrame& Panel(TToolName Tool) {
    // Every call appends a new panel that lives until TearDown; the returned reference stays valid
    // as the vector grows because each panel sits behind its own unique_ptr.
    Panels.push_back(std::make_unique<TToolOptionsFrame>(CreateToolOptionRows(Tool, Helper, Services), Messenger));
    return *Panels.back();
  }
  int32_t ID() const { return Window->ID(); }
  TToolMouseEventData At(int32_t X, int32_t Y, TMouseButton Button = TMouseButton::mbLeft) {
    // The event carries both the viewport position converted from the document point and the
    // document point itself.
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, Button, {},
                                       Window->Convert(TPoint{X, Y}, TDocumentConvertOption::DocumentToViewport),
                                       TPoint{X, Y});
  }
  // A left drag; Finished: waited for until its operation is done and the interface
  // free again.
  template <class TTool>
  void Drag(TTool& Tool, TPoint From, TPoint To, bool Finished = true) {
    // One down, one move and one up at the target; with Finished the helper then waits until the
    // tool's work is done and no interface is blocked.
    Tool.MouseDown(ID(), At(From.X, From.Y));
    Tool.MouseMove(ID(), At(To.X, To.Y));
    Tool.MouseUp(ID(), At(To.X, To.Y));
    if (!Finished) return;
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  }
  template <class TTool>
  void RightClick(TTool& Tool, TPoint P) {
    Tool.MouseDown(ID(), At(P.X, P.Y, TMouseButton::mbRight));
    Tool.MouseUp(ID(), At(P.X, P.Y, TMouseButton::mbRight));
  }
  // The context menu that popped up, with its items by name.
  static QMenu* ShownMenu() {
    // Pending events are processed so the popup opened by the click exists and is active before it
    // is looked up.
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }
  static QAction* Item(QMenu* Menu, const char* Name) {
    // Items are found by object name; a null menu yields null.
    return Menu ? Menu->findChild<QAction*>(QString::fromLatin1(Name)) : nullptr;
  }

  std::shared_ptr<command_testing::TFakeColors> Colors = std::make_shared<command_testing::TFakeColors>();
  std::shared_ptr<TRecordedBoxes> Boxes = std::make_shared<TRecordedBoxes>();
  std::shared_ptr<TDialogs> RealDialogs;
  std::shared_ptr<TViewerWindow> Window;
  TPixelLayer* Paint = nullptr;
  std::shared_ptr<TMoveTool> Move;
  std::shared_ptr<TLayerTransformTool> Transform;
  std::shared_ptr<TSelectionTransformTool> SelectionTransform;
  std::shared_ptr<TSelectionTool> Selection;
  std::shared_ptr<TCropTool> Crop;
  std::shared_ptr<TTools> Tools;
  std::shared_ptr<TToolsHelper> Helper;
  TToolOptionServices Services;
  std::vector<std::unique_ptr<TToolOptionsFrame>> Panels;
};

// The first drag shows a switchable error box; the second, with SwitchOff set, stores false in the
// preference; the third shows nothing, so the count stays at 2.
TEST_F(ToolRelaysTest, ALockedLayerWarnsUntilTheUserSwitchesTheWarningOff) {
  Panel(TToolName::Move);
  Paint->SetLocking({TLayerLock::Position});
  Drag(*Move, {100, 70}, {130, 90});
  ASSERT_EQ(Boxes->Texts.size(), 1u);
  EXPECT_TRUE(Boxes->Said("the layer is locked"));
  EXPECT_EQ(Boxes->Types.back(), TQDLMsgDlgType::Error);
  EXPECT_TRUE(Boxes->Switchable.back()) << "the box offers to switch the warning off";
  Boxes->SwitchOff = true;
  Drag(*Move, {100, 70}, {130, 90});
  EXPECT_EQ(Boxes->Texts.size(), 2u);
  EXPECT_FALSE(Preferences->GetValueAs<bool>(TPreferencesEntry::WarningLayerLocked, true));
  Drag(*Move, {100, 70}, {130, 90});
  EXPECT_EQ(Boxes->Texts.size(), 2u) << "switched off";
}

TEST_F(ToolRelaysTest, MovingAnEmptySelectedAreaWarns) {
  Panel(TToolName::Move);
  // The mask (200, 120)-(240, 160) lies outside the active layer's (50, 40)-(150, 100), so the
  // selected part of that layer holds no pixels.
  Doc->Selection()->CreateMask(TRect{200, 120, 240, 160}, TColorGray16{32768});
  Drag(*Move, {210, 130}, {230, 150});
  ASSERT_EQ(Boxes->Texts.size(), 1u);
  EXPECT_TRUE(Boxes->Said("the selected area is empty"));
  Preferences->SetValue(TPreferencesEntry::WarningEmptyContent, false);
  Drag(*Move, {210, 130}, {230, 150});
  EXPECT_EQ(Boxes->Texts.size(), 1u) << "the preference governs it";
}

TEST_F(ToolRelaysTest, SelectionWarningsButNotDuringPlayback) {
  Panel(TToolName::Selection);
  // A drag that starts and ends at the same point selects nothing.
  Drag(*Selection, {100, 80}, {100, 80});
  ASSERT_EQ(Boxes->Texts.size(), 1u);
  EXPECT_TRUE(Boxes->Said("No pixels were selected."));
  EXPECT_EQ(Boxes->Types.back(), TQDLMsgDlgType::Warning);
  // A tiny, heavily feathered rectangle: no pixel is more than half selected.
  Selection->SetFeather(6);
  // A 4×4 rectangle with feather 6 leaves no pixel selected above half.
  Drag(*Selection, {100, 80}, {104, 84});
  ASSERT_EQ(Boxes->Texts.size(), 2u);
  EXPECT_TRUE(Boxes->Said("more than 50% selected"));
  Selection->SetFeather(0);
  // While the player reports Playing, the two empty selections show no box; after Finished the
  // next one shows the third box.
  Messenger->Send<TEventsPlayerStatusChangedMessage>(this, TEventsPlayerStatus::Playing);
  Drag(*Selection, {150, 80}, {150, 80});
  Drag(*Selection, {150, 80}, {150, 80});
  EXPECT_EQ(Boxes->Texts.size(), 2u) << "a recording plays back";
  Messenger->Send<TEventsPlayerStatusChangedMessage>(this, TEventsPlayerStatus::Finished);
  Drag(*Selection, {150, 80}, {150, 80});
  EXPECT_EQ(Boxes->Texts.size(), 3u);
}

TEST_F(ToolRelaysTest, ACropFrameBesideTheCanvasIsRefusedWithABox) {
  Panel(TToolName::Crop);
  Tools->SetActive(TToolName::Crop);
  // The drag is not awaited because the crop frame stays open for editing until Apply.
  Drag(*Crop, {10, 10}, {50, 40}, false);
  // The frame is moved to x 400..440, beyond the 300 pixel wide canvas.
  Crop->EditHandler().Overlay()->SetLocation(TRect{400, 10, 440, 40});
  Crop->Apply();
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  ASSERT_EQ(Boxes->Texts.size(), 1u);
  EXPECT_TRUE(Boxes->Said("does not overlap the canvas"));
  // The refused crop leaves the document at its width of 300.
  EXPECT_EQ(Doc->Width(), 300);
}

TEST_F(ToolRelaysTest, AHandleOfTheMoveFrameScalesTheLayerAndGivesTheMoveToolBack) {
  Panel(TToolName::Move);
  TToolOptionsFrame& transformPanel = Panel(TToolName::LayerTransform);
  Tools->SetActive(TToolName::Move);
  Move->SetShowTransform(true);
  ASSERT_NE(Move->TransformHandler()->Overlay(), nullptr);
  // The bottom-right corner of the layer (50, 40, 150, 100).
  Move->MouseDown(ID(), At(150, 100));
  EXPECT_EQ(Tools->GetActive()->Name(), TToolName::LayerTransform) << "the frame's panel made it active";
  EXPECT_TRUE(Transform->GetInUse());
  Transform->MouseMove(ID(), At(200, 130));
  Transform->MouseUp(ID(), At(200, 130));
  auto* scaleX = qobject_cast<TQDLComboTrackBar*>(transformPanel.Control("ScaleX"));
  ASSERT_NE(scaleX, nullptr);
  EXPECT_EQ(scaleX->Value(), 150) << "the settings message reached the transform panel";
  const TToolKeyboardEventData enter{VK::Enter, 0, {}};
  Transform->KeyboardDown(ID(), enter);
  Transform->KeyboardUp(ID(), enter);
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  EXPECT_EQ(Tools->GetActive()->Name(), TToolName::Move) << "Enter gives the move tool back";
  // The pixel size is allowed to differ by up to 2 from 150 and 90.
  EXPECT_NEAR(Doc->Layer()->Active()->Pixel()->Width(), 150, 2);
  EXPECT_NEAR(Doc->Layer()->Active()->Pixel()->Height(), 90, 2);
}

TEST_F(ToolRelaysTest, EscapeCancelsTheHandedOverTransform) {
  Panel(TToolName::Move);
  Panel(TToolName::LayerTransform);
  Tools->SetActive(TToolName::Move);
  Move->SetShowTransform(true);
  // (50, 70) is the middle of the layer's left edge; the drag to 20 is then undone by Escape, so
  // the width stays 100.
  Move->MouseDown(ID(), At(50, 70));
  Transform->MouseMove(ID(), At(20, 70));
  Transform->MouseUp(ID(), At(20, 70));
  const TToolKeyboardEventData escape{VK::Escape, 0, {}};
  Transform->KeyboardDown(ID(), escape);
  Transform->KeyboardUp(ID(), escape);
  ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  EXPECT_EQ(Tools->GetActive()->Name(), TToolName::Move);
  EXPECT_EQ(Doc->Layer()->Active()->Pixel()->Width(), 100);
}

TEST_F(ToolRelaysTest, TheSelectionTransformPanelFollowsItsTool) {
  TToolOptionsFrame& panel = Panel(TToolName::SelectionTransform);
  Tools->SetActive(TToolName::Selection);
  Doc->Selection()->CreateMask(TRect{20, 20, 120, 80}, TColorGray16{32768});
  SelectionTransform->Start();
  EXPECT_EQ(Tools->GetActive()->Name(), TToolName::SelectionTransform) << "the state message";
  // A vertical scale of 2.0 reads as 200 on the ScaleY control.
  SelectionTransform->SetScale(TFloatPoint{0.5f, 2.0f});
  auto* scaleY = qobject_cast<TQDLComboTrackBar*>(panel.Control("ScaleY"));
  ASSERT_NE(scaleY, nullptr);
  EXPECT_EQ(scaleY->Value(), 200) << "the settings message";
  // Cancelling the selection transform makes the Selection tool active again.
  SelectionTransform->Cancel();
  ASSERT_TRUE(WaitFor([this] { return !AnyBlocked(); }));
  EXPECT_EQ(Tools->GetActive()->Name(), TToolName::Selection);
}

TEST_F(ToolRelaysTest, TheMoveToolsRightClickListsTheLayersAndChoosesOne) {
  Panel(TToolName::Move);
  Tools->SetActive(TToolName::Move);
  // "Top" becomes the active layer at index 2, above "Paint" at 1 and the background at 0.
  AddLayer("Top", 0, 0, 20, 20);
  ASSERT_EQ(Doc->Layer()->ActiveIndex(), 2);
  RightClick(*Move, {5, 5});
  QMenu* menu = ShownMenu();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  // The menu lists all three layers, top first, even "Paint", which does not cover (5, 5); the
  // active one is checked.
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Top"));
  EXPECT_EQ(items[1]->text(), QStringLiteral("Paint"));
  EXPECT_EQ(items[2]->text(), QStringLiteral("Background"));
  EXPECT_TRUE(items[0]->isChecked());
  EXPECT_FALSE(items[2]->isChecked());
  // Choosing the background makes index 0 active once the command has run.
  items[2]->trigger();
  menu->close();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Doc->Layer()->ActiveIndex(), 0) << "SetActiveLayer ran";
}

TEST_F(ToolRelaysTest, TheSelectionToolsRightClickOffersWhatCanAct) {
  Panel(TToolName::Selection);
  Tools->SetActive(TToolName::Selection);
  // With no selection yet, Deselect and Inverse are disabled; the transparent "Paint" layer lets
  // Select Content act.
  RightClick(*Selection, {5, 5});
  QMenu* menu = ShownMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(Item(menu, "MenuToolSelectAll"), nullptr);
  EXPECT_TRUE(Item(menu, "MenuToolSelectAll")->isEnabled());
  EXPECT_TRUE(Item(menu, "MenuToolSelectContent")->isEnabled()) << "a pixel layer with alpha";
  EXPECT_FALSE(Item(menu, "MenuToolDeselect")->isEnabled());
  EXPECT_FALSE(Item(menu, "MenuToolInverse")->isEnabled());
  Item(menu, "MenuToolSelectAll")->trigger();
  menu->close();
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(Doc->Selection()->IsPresent());
  EXPECT_EQ(SelectionRect(), (TRect{0, 0, 300, 200}));
  Doc->Layer()->SetActiveIndex(0);
  RightClick(*Selection, {5, 5});
  menu = ShownMenu();
  ASSERT_NE(menu, nullptr);
  // With the whole 300×200 canvas already selected and the opaque background active, Select All
  // and Select Content are both disabled while Deselect acts.
  EXPECT_FALSE(Item(menu, "MenuToolSelectAll")->isEnabled());
  EXPECT_FALSE(Item(menu, "MenuToolSelectContent")->isEnabled()) << "the opaque background";
  EXPECT_TRUE(Item(menu, "MenuToolDeselect")->isEnabled());
  Item(menu, "MenuToolDeselect")->trigger();
  menu->close();
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

TEST_F(ToolRelaysTest, WithoutADocumentTheLayersMenuStaysShut) {
  Panel(TToolName::Move);
  Tools->SetActive(TToolName::Move);
  // The document is closed before the popup is asked for, so no menu may appear.
  Documents->Close(ID());
  Messenger->Send<TToolsShowPopupMessage>(this, TToolName::Move);
  EXPECT_EQ(ShownMenu(), nullptr);
}

}  // namespace
}  // namespace velvorin::tool_testing
