// The property bar makes every tool's panel once and shows the active tool's right of
// the tool image; it follows active-tool changes and the session's choice, resets one
// tool or all of them through the command factory, refuses its menu while blocked or
// while the tool works, and reports tool errors with one box.
#include "ui/tooloptions/PropertyBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QVBoxLayout>

#include "commands/tests/CommandFakes.h"
#include "services/Localization.h"
#include "services/Messenger.h"
#include "services/interfaces/StartupShutdown.h"
#include "tools/ToolsHelper.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/docking/PropertyBarArea.h"
#include "ui/docking/PropertyBarWindows.h"
#include "ui/tooloptions/ApplyCancelFrame.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

// Records every message box's text, and the last type and buttons, answering OK each time without
// showing anything.
class TCountingDialogs : public testing::TSilentDialogs {
 public:
  TModalResult MessageBox(const std::string& Message, TMsgDlgType Type, TMsgDlgButtons Buttons) override {
    Boxes.push_back(Message);
    LastType = Type;
    LastButtons = Buttons;
    return mrOk;
  }
  std::vector<std::string> Boxes;
  TMsgDlgType LastType = TMsgDlgType::Information;
  TMsgDlgButtons LastButtons;
};

// A panel factory that makes the table panel of one tool and counts what it made.
class TTableFactory : public IToolOptionsFrameFactory {
 public:
  // Keeps what it needs to build the tool's table panel on each Create, counting calls in Made;
  // Waits is what MayWait reports.
  TTableFactory(TToolName Tool, std::shared_ptr<TToolsHelper> Helper, std::shared_ptr<IMessenger> Messenger)
      : FTool(Tool), FHelper(std::move(Helper)), FMessenger(std::move(Messenger)) {}
  QWidget* Create() override {
    ++Made;
    return new TToolOptionsFrame(CreateToolOptionRows(FTool, FHelper, nullptr), FMessenger);
  }
  bool MayWait() override { return Waits; }
  int Made = 0;
  bool Waits = false;

 private:
  TToolName FTool;
  std::shared_ptr<TToolsHelper> FHelper;
  std::shared_ptr<IMessenger> FMessenger;
};

// The tools this bar test does not look at: each has its factory, with no panel.
class TNoPanelFactory : public IToolOptionsFrameFactory {
 public:
  // A null panel means the bar shows no frame for that tool.
  QWidget* Create() override { return nullptr; }
  bool MayWait() override { return false; }
};

class PropertyBarTest : public ::testing::Test {
 protected:
  // Every service is registered before Build and the bar is made only after it; the bar takes
  // everything it needs from the container.
  void SetUp() override {
    testing::TestApplication();
    Tools->Tools[TToolName::Eraser] = Eraser;
    Tools->Tools[TToolName::Hand] = std::make_shared<TPlainTool>(TToolName::Hand);
    Tools->Active = TToolName::Eraser;
    Container->RegisterInstance<ITools>(Tools);
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<IDialogs>(Dialogs);
    Container->RegisterInstance<ICommandFactory>(Factory);
    Container->RegisterInstance<ILocalization>(std::make_shared<TLocalization>(nullptr));
    auto helper = std::make_shared<TToolsHelper>(Tools);
    // Eraser and Hand get counting factories, registered under the tool's enum name as the key.
    for (TToolName tool : {TToolName::Eraser, TToolName::Hand}) {
      auto factory = std::make_shared<TTableFactory>(tool, helper, Messenger);
      Factories.push_back(factory);
      Container->RegisterInstance<IToolOptionsFrameFactory>(factory, EnumName(tool));
    }
    // Every other tool the bar has an image for gets a factory too, one that makes no panel.
    for (const auto& [tool, image] : TOptionsFrame::ToolImageTable())
      if (tool != TToolName::Eraser && tool != TToolName::Hand)
        Container->RegisterInstance<IToolOptionsFrameFactory>(std::make_shared<TNoPanelFactory>(), EnumName(tool));
    Container->Build();
    Bar = std::make_unique<TOptionsFrame>(Container);
    // Sets the width to 800 and the height to the property bar's height; the geometry checks below
    // rely on both.
    Bar->resize(800, PropertyBarHeight);
  }
  // The bar goes in TearDown, while the fixture's services are still alive.
  void TearDown() override { Bar.reset(); }
  // Looks only at the Eraser and Hand panels, skipping tools with no frame and frames that are
  // hidden.
  std::vector<QWidget*> VisibleFrames() const {
    std::vector<QWidget*> shown;
    for (TToolName tool : {TToolName::Eraser, TToolName::Hand})
      if (QWidget* frame = Bar->EntryFrame(tool); frame && !frame->isHidden()) shown.push_back(frame);
    return shown;
  }
  // Active is set before the message goes out, so a bar that reads the tool set while handling it
  // sees the new tool; the message also carries the old one.
  void Activate(TToolName Tool) {
    const TToolName old = Tools->Active;
    Tools->Active = Tool;
    Messenger->Send<TToolsActiveChangedMessage>(this, old, Tool);
  }

  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TFakeTools> Tools = std::make_shared<TFakeTools>();
  std::shared_ptr<TFakeEraser> Eraser = std::make_shared<TFakeEraser>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TCountingDialogs> Dialogs = std::make_shared<TCountingDialogs>();
  std::shared_ptr<TImmediateCommandFactory> Factory = std::make_shared<TImmediateCommandFactory>();
  std::vector<std::shared_ptr<TTableFactory>> Factories;
  std::unique_ptr<TOptionsFrame> Bar;
};

TEST_F(PropertyBarTest, IsThePropertyBarPaletteWithOnePanelPerToolAndTheActiveOneShown) {
  EXPECT_EQ(Bar->ID(), "options");
  EXPECT_EQ(Bar->GetTitle(), "Property Bar");
  EXPECT_EQ(Bar->Style(), TQDLDockFrameStyle::PropertyBar);
  EXPECT_EQ(Bar->height(), PropertyBarHeight);
  // Each counting factory made its panel once, as the bar was built.
  for (const auto& factory : Factories) EXPECT_EQ(factory->Made, 1);
  EXPECT_EQ(Bar->Active(), TToolName::Eraser);
  ASSERT_EQ(VisibleFrames().size(), 1u);
  EXPECT_EQ(VisibleFrames()[0], Bar->EntryFrame(TToolName::Eraser));
  // The active panel sits at FramePositionX, to the right of the tool image.
  EXPECT_EQ(VisibleFrames()[0]->pos(), QPoint(TOptionsFrame::FramePositionX, 0));
  EXPECT_EQ(Bar->ToolImageIndex(), 10) << "the eraser's image";
  EXPECT_EQ(Bar->width(), 800) << "the stored sizes are no size limits";
}

TEST_F(PropertyBarTest, FollowsTheActiveToolAndTheSessionsChoice) {
  Activate(TToolName::Hand);
  ASSERT_EQ(VisibleFrames().size(), 1u);
  EXPECT_EQ(VisibleFrames()[0], Bar->EntryFrame(TToolName::Hand));
  EXPECT_EQ(Bar->ToolImageIndex(), 15);
  // A tool without a panel shows none and keeps the image.
  Tools->Tools[TToolName::Lasso] = std::make_shared<TPlainTool>(TToolName::Lasso);
  Activate(TToolName::Lasso);
  EXPECT_TRUE(VisibleFrames().empty());
  EXPECT_EQ(Bar->ToolImageIndex(), 15);
  // The session chose the eraser without an active-tool message.
  Tools->Active = TToolName::Eraser;
  Messenger->Send<TStartupShutdownTaskExecutedMessage>(this, TStartupShutdownTask::ToolsInit);
  EXPECT_EQ(Bar->Active(), TToolName::Lasso) << "only SessionInit counts";
  Messenger->Send<TStartupShutdownTaskExecutedMessage>(this, TStartupShutdownTask::SessionInit);
  EXPECT_EQ(Bar->Active(), TToolName::Eraser);
  ASSERT_EQ(VisibleFrames().size(), 1u);
  EXPECT_EQ(VisibleFrames()[0], Bar->EntryFrame(TToolName::Eraser));
}

// A panel that may wait is made when its tool is first chosen (or first asked for),
// once, under the overlay of a blocked bar; the others are made with the bar.
TEST_F(PropertyBarTest, APanelThatMayWaitIsMadeWhenItsToolIsFirstChosen) {
  // The bar is rebuilt with counts cleared and the hand's factory marked as one that may wait.
  Bar.reset();
  Factories[0]->Made = Factories[1]->Made = 0;
  Factories[1]->Waits = true;  // the hand's
  Bar = std::make_unique<TOptionsFrame>(Container);
  Bar->resize(800, PropertyBarHeight);
  EXPECT_EQ(Factories[0]->Made, 1) << "the active eraser's";
  EXPECT_EQ(Factories[1]->Made, 0);
  EXPECT_FALSE(Bar->EntryMade(TToolName::Hand));
  // An empty list blocks the whole bar, and it stays blocked while the hand's panel is made.
  Bar->BlockPalette({});
  Activate(TToolName::Hand);
  EXPECT_EQ(Factories[1]->Made, 1);
  ASSERT_EQ(VisibleFrames().size(), 1u);
  QWidget* hand = Bar->EntryFrame(TToolName::Hand);
  EXPECT_EQ(VisibleFrames()[0], hand);
  EXPECT_EQ(hand->parentWidget(), Bar.get());
  // The late panel gets the same place as the others: from FramePositionX to the bar's right edge
  // (800 wide), at full bar height.
  EXPECT_EQ(hand->geometry(), QRect(TOptionsFrame::FramePositionX, 0, 800 - TOptionsFrame::FramePositionX, PropertyBarHeight));
  EXPECT_EQ(Bar->ToolImageIndex(), 15);
  ASSERT_TRUE(Bar->Blocked());
  // What is on top at a point inside the panel area must be neither the panel nor anything in it.
  const QWidget* top = Bar->childAt(TOptionsFrame::FramePositionX + 20, PropertyBarHeight / 2);
  ASSERT_NE(top, nullptr);
  EXPECT_FALSE(top == hand || hand->isAncestorOf(top)) << "the overlay stays above the new panel";
  Bar->UnblockPalette();
  // Switching away and back does not call the factory again.
  Activate(TToolName::Eraser);
  Activate(TToolName::Hand);
  EXPECT_EQ(Factories[1]->Made, 1) << "made once";
}

TEST_F(PropertyBarTest, ResetMenuResetsThroughTheFactoryAndOnlyWhenAllowed) {
  // After the popup is prepared, the first item follows whether the active tool can be reset, and
  // the second stays enabled.
  ASSERT_TRUE(Bar->ResetPopupMenuCanPopup());
  Bar->ResetPopupMenuPopup();
  const QList<QAction*> items = Bar->ResetPopupMenu()->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[0]->isEnabled()) << "the eraser can be reset";
  EXPECT_TRUE(items[1]->isEnabled());
  // The fake eraser's reset puts its size back to 30 from 300.
  Eraser->Size = 300;
  Bar->MenuResetToolClick();
  EXPECT_EQ(Eraser->Resets, 1);
  EXPECT_EQ(Eraser->Size, 30);
  // Resetting all tools reaches the eraser again; the hand has no reset.
  Bar->MenuResetAllToolsClick();
  EXPECT_EQ(Eraser->Resets, 2) << "the hand has no reset and is skipped";
  // A blocked interface: the factory refuses, nothing is reset.
  Factory->Blocked = true;
  Bar->MenuResetToolClick();
  EXPECT_EQ(Eraser->Resets, 2);
  Factory->Blocked = false;

  Activate(TToolName::Hand);
  Bar->ResetPopupMenuPopup();
  // The same action objects fetched earlier are updated by the next popup: with the hand active
  // the first item is disabled.
  EXPECT_FALSE(items[0]->isEnabled()) << "the hand tool cannot be reset";
  EXPECT_TRUE(items[1]->isEnabled());

  Activate(TToolName::Eraser);
  Eraser->InUse = true;
  EXPECT_FALSE(Bar->ResetPopupMenuCanPopup()) << "not while the tool works";
  Eraser->InUse = false;
  // Blocking for "Palette.Layers" blocks the bar, but blocking for "Palette.Options" leaves it
  // unblocked.
  Bar->BlockPalette({"Palette.Layers"});
  EXPECT_TRUE(Bar->Blocked());
  EXPECT_FALSE(Bar->ResetPopupMenuCanPopup()) << "not while blocked";
  Bar->UnblockPalette();
  Bar->BlockPalette({"Palette.Options"});
  EXPECT_FALSE(Bar->Blocked()) << "the playback keeps the bar usable";
  EXPECT_TRUE(Bar->ResetPopupMenuCanPopup());
  // Only the left button opens the menu.
  Bar->ToolImageMouseUp(Qt::RightButton);
  EXPECT_FALSE(Bar->ResetPopupMenu()->isVisible());
}

TEST_F(PropertyBarTest, ToolErrorsShowOneBoxForTheKnownErrors) {
  // Each known error shows one Error box with only an OK button.
  Messenger->Send<TToolsShowErrorMessage>(this, TToolName::PaintBucket, TToolError::NotEnoughMemory);
  ASSERT_EQ(Dialogs->Boxes.size(), 1u);
  EXPECT_EQ(Dialogs->Boxes[0], "Could not complete your request because there is not enough memory available.");
  EXPECT_EQ(Dialogs->LastType, TMsgDlgType::Error);
  EXPECT_EQ(Dialogs->LastButtons, TMsgDlgButtons{TMsgDlgBtn::OK});
  Messenger->Send<TToolsShowErrorMessage>(this, TToolName::PaintBucket, TToolError::SizeUnsupported);
  EXPECT_EQ(Dialogs->Boxes.back(), "Could not complete your request because the document size is not supported.");
  // TToolError::None adds no box, so the count stays at 2.
  Messenger->Send<TToolsShowErrorMessage>(this, TToolName::PaintBucket, TToolError::None);
  EXPECT_EQ(Dialogs->Boxes.size(), 2u) << "only logged";
}

TEST_F(PropertyBarTest, SessionCallsAnswerOnlyForAMap) {
  TSessionValues values;
  // Only a real session map gets true; the bar writes nothing into it.
  EXPECT_FALSE(Bar->LoadSession(nullptr));
  EXPECT_TRUE(Bar->LoadSession(&values));
  EXPECT_TRUE(Bar->SaveSession(&values));
  EXPECT_TRUE(values.empty());
}

TEST_F(PropertyBarTest, HiddenPanelsFollowTheirToolsResetAndIgnoreOtherTools) {
  // With the hand active, the eraser's panel is hidden but still listens to its own tool.
  Activate(TToolName::Hand);
  auto* eraserFrame = static_cast<TToolOptionsFrame*>(Bar->EntryFrame(TToolName::Eraser));
  auto* size = qobject_cast<TQDLComboTrackBar*>(eraserFrame->Control("Size"));
  ASSERT_NE(size, nullptr);
  Eraser->Size = 77;
  // A reset for the hand does not reload the eraser panel, so the slider does not take 77; an
  // eraser reset does.
  Messenger->Send<TToolsResetMessage>(this, TToolName::Hand);
  EXPECT_NE(size->Value(), 77) << "another tool's reset";
  Messenger->Send<TToolsResetMessage>(this, TToolName::Eraser);
  EXPECT_EQ(size->Value(), 77);
  const int sets = Eraser->Sets;
  Eraser->Size = 12;
  // A settings message makes the panel read the size again (12) without any write to the tool, so
  // Sets is unchanged.
  Messenger->Send<TEraserToolSettingsChangedMessage>(this);
  EXPECT_EQ(size->Value(), 12) << "a gesture changed the size";
  EXPECT_EQ(Eraser->Sets, sets) << "reading the options writes nothing back";
}

TEST(ApplyCancelFrameTest, AttachesToItsPlaceAndCallsOnlyRegisteredHandlers) {
  testing::TestApplication();
  TApplyCancelFrameFactory factory;
  // With no place to attach to, the call returns and attaches nothing.
  factory.CreateAndAttachTo(nullptr, nullptr, nullptr);  // nothing to attach to
  QWidget place;
  place.resize(276, 30);
  int applied = 0, cancelled = 0;
  factory.CreateAndAttachTo(&place, [&](QObject*) { ++applied; }, [&](QObject*) { ++cancelled; });
  // Attaching sets the place's width to 70 and puts the frame at its top-left corner.
  EXPECT_EQ(place.width(), 70);
  auto* frame = place.findChild<TCompactApplyCancelFrame*>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->pos(), QPoint(0, 0));
  // Each click calls its own handler: one apply and two cancels give counts of 1 and 2.
  frame->ApplyButton()->click();
  frame->CancelButton()->click();
  frame->CancelButton()->click();
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(cancelled, 2);

  TCompactApplyCancelFrame bare;
  // A frame with no registered handler ignores the click; after registering, the Sender is the
  // frame, so 1 + 10 = 11.
  bare.ApplyButton()->click();  // no handler: nothing happens
  bare.RegisterOnApply([&](QObject* Sender) { applied += Sender == &bare ? 10 : 100; });
  bare.ApplyButton()->click();
  EXPECT_EQ(applied, 11);
}

// Lets the posted layout requests run.
void Settle() {
  // Runs the event loop three times, so layout requests posted during earlier passes also run.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The bar is as wide as the tool image and the active tool's panel need, so a floating
// bar shrinks and grows with the tool; the pictures of the
// floating bar for both tools land in build/artifacts/floating-options-<tool>.png.
TEST_F(PropertyBarTest, TakesTheRoomOfTheActiveToolsPanelDockedAndFloating) {
  // Natural width is the tool image's part (FramePositionX) plus the width the tool's panel asks
  // for.
  const auto natural = [this](TToolName Tool) {
    return TOptionsFrame::FramePositionX + Bar->EntryFrame(Tool)->sizeHint().width();
  };
  EXPECT_EQ(Bar->sizeHint().width(), natural(TToolName::Eraser));
  Activate(TToolName::Hand);
  EXPECT_EQ(Bar->sizeHint().width(), natural(TToolName::Hand));
  EXPECT_GT(natural(TToolName::Hand), 300) << "not the width the bar was made with";
  Tools->Tools[TToolName::Lasso] = std::make_shared<TPlainTool>(TToolName::Lasso);
  Activate(TToolName::Lasso);
  // A tool with no panel leaves only the image's width, FramePositionX.
  EXPECT_EQ(Bar->sizeHint().width(), TOptionsFrame::FramePositionX) << "a tool without options: the image only";
  Activate(TToolName::Eraser);

  // A window with the property bar area on top and a stretching filler below, so the strip gets
  // only the height it needs.
  QWidget main;
  main.setGeometry(40, 30, 1200, 500);
  auto* column = new QVBoxLayout(&main);
  column->setContentsMargins(0, 0, 0, 0);
  auto* area = new TQDLPropertyBarArea(&main);
  column->addWidget(area);
  column->addWidget(new QWidget(&main), 1);
  // Docked, the bar takes its natural room in the strip.
  area->AddPanel(Bar.get(), false, TQDLPropertyBarZone::Top);
  main.show();
  Settle();
  EXPECT_EQ(Bar->width(), natural(TToolName::Eraser));
  Activate(TToolName::Hand);
  Settle();
  EXPECT_EQ(Bar->width(), natural(TToolName::Hand)) << "the strip lays out again";

  // Moving the panel into a new floating dock opens exactly one window for it.
  TQDLPropertyBarDock* dock = area->AddDock(TQDLPropertyBarZone::Floating);
  area->InsertPanel(area->GetPanel(QStringLiteral("options")), false, dock);
  Settle();
  ASSERT_EQ(area->WindowList().size(), 1u);
  TQDLPropertyBarDockWindow* window = area->WindowList()[0];
  // Window width is the title width, a panel spacing, the panel's left frame, the bar's width and
  // another panel spacing.
  const auto windowWidth = [](int Frame) {
    return TQDLPropertyBarDockTitleBar::TitleWidth + TQDLPropertyBarDock::PanelSpacing + TQDLPropertyBarPanel::FrameLeft +
           Frame + TQDLPropertyBarDock::PanelSpacing;
  };
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  EXPECT_EQ(window->width(), windowWidth(natural(TToolName::Hand)));
  EXPECT_TRUE(window->grab().toImage().save(folder + QStringLiteral("/floating-options-hand.png")));
  Activate(TToolName::Lasso);
  Settle();
  // With Lasso active, the window shrinks to the image-only width.
  EXPECT_EQ(window->width(), windowWidth(TOptionsFrame::FramePositionX)) << "the window shrinks with the tool";
  Activate(TToolName::Eraser);
  Settle();
  EXPECT_EQ(window->width(), windowWidth(natural(TToolName::Eraser))) << "and grows again";
  EXPECT_TRUE(window->grab().toImage().save(folder + QStringLiteral("/floating-options-eraser.png")));
  // The bar is the fixture's: the area hands it back before it goes.
  area->DeletePanel(area->GetPanel(QStringLiteral("options")));
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
