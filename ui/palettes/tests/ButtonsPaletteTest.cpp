// The Button Bar: each button runs its menu command by class name, nothing runs
// while the palettes are blocked, and the bar keeps nothing in the session.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

#include "services/Messenger.h"
#include "ui/controls/SpeedButton.h"
#include "ui/palettes/ButtonsPalette.h"
#include "ui/palettes/Palettes.h"
#include "ui/palettes/PalettesLayout.h"
#include "ui/palettes/tests/PaletteServices.h"
#include "ui/palettes/tests/PaletteTesting.h"

namespace velvorin {
namespace {

using testing::TRecordingMenuCommands;

// What the bar's buttons and the quick-access button use: commands that record and a messenger.
std::shared_ptr<TContainer> ButtonsContainer(std::shared_ptr<TRecordingMenuCommands> Commands = nullptr) {
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<IMenuCommandFactory>(Commands ? Commands : std::make_shared<TRecordingMenuCommands>());
  container->RegisterInstance<IMessenger>(std::make_shared<TMessenger>());
  return container;
}

class TButtonsOnly : public IDefaultPalettesFactory {
 public:
  explicit TButtonsOnly(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  std::vector<TQDLDockFrame*> CreateAll() override { return {new TButtonsFrame(FContainer)}; }

 private:
  std::shared_ptr<TContainer> FContainer;
};

TEST(ButtonsPaletteTest, ButtonsRunTheirMenuCommands) {
  testing::TestApplication();
  auto commands = std::make_shared<TRecordingMenuCommands>();
  auto container = ButtonsContainer(commands);
  TButtonsFrame frame(container);
  EXPECT_EQ(frame.ID(), "buttons");
  EXPECT_EQ(frame.GetTitle(), "Button Bar");
  EXPECT_EQ(frame.Style(), TQDLDockFrameStyle::PropertyBar);
  EXPECT_EQ(frame.size(), QSize(210, 30));
  for (const char* name : {"NewBtn", "OpenBtn", "SaveBtn", "CutBtn", "CopyBtn", "PasteBtn", "UndoBtn", "RedoBtn"})
    frame.Btn(name)->click();
  EXPECT_EQ(commands->Executed,
            (std::vector<std::string>{"TNewDocumentCommand", "TOpenDocumentCommand", "TSaveDocumentCommand",
                                      "TCutCommand", "TCopyCommand", "TPasteCommand", "TUndoCommand", "TRedoCommand"}));
  frame.BlockPalette({"Palette.Buttons", "buttons"});
  frame.Btn("UndoBtn")->click();
  EXPECT_EQ(commands->Executed.size(), 8u) << "blocked, whatever the exceptions";
  frame.UnblockPalette();
  frame.Btn("UndoBtn")->click();
  EXPECT_EQ(commands->Executed.back(), "TUndoCommand");
  TSessionValues values;
  EXPECT_TRUE(frame.SaveSession(&values));
  EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace velvorin

namespace velvorin {
namespace {

// A main window with a dock area beside its property bar strip.
struct TMainWindowScene {
  TMainWindowScene() {
    Window.setObjectName(QStringLiteral("MainForm"));
    Window.resize(1000, 700);
    auto* main = new QWidget(&Window);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    BarArea = new TQDLPropertyBarArea(main);
    column->addWidget(BarArea);
    auto* site = new QWidget(main);
    column->addWidget(site, 1);
    Window.setCentralWidget(main);
    Area = new TQDLDockArea(site);
    Area->SetCentralControl(new QLabel(QStringLiteral("Documents")));
  }
  // The application comes first: the window below is a widget.
  bool FApplication = (testing::TestApplication(), true);
  QMainWindow Window;
  TQDLPropertyBarArea* BarArea;
  TQDLDockArea* Area;
};

// In the main window the bar waits hidden in the property bar strip until the
// Window menu shows it; the tool options strip shows and hides the same way.
TEST(ButtonsPaletteTest, TheBarWaitsHiddenInThePropertyBarStrip) {
  TMainWindowScene scene;
  QMainWindow& window = scene.Window;
  TQDLDockArea* area = scene.Area;
  auto commands = std::make_shared<TRecordingMenuCommands>();
  auto container = ButtonsContainer(commands);
  TPalettes palettes(nullptr, std::make_shared<TButtonsOnly>(container), nullptr, nullptr);
  palettes.SetQuickAccessFactory(std::make_shared<TFeedbackQuickAccessFactory>(container));
  palettes.Initialize();
  palettes.Attach(area);
  window.show();
  testing::ProcessEvents();
  ASSERT_NE(window.findChild<TQDLPropertyBarArea*>(QStringLiteral("PropertyBarArea")), nullptr);
  EXPECT_FALSE(palettes.GetVisible("buttons"));
  palettes.SetVisible("buttons", true);
  testing::ProcessEvents();
  EXPECT_TRUE(palettes.GetVisible("buttons"));
  EXPECT_EQ(palettes.Get("buttons")->GetTitle(), "Button Bar");
  palettes.SetVisible("buttons", false);
  EXPECT_FALSE(palettes.GetVisible("buttons"));
  // The feedback button sits in the strip beside an open bar and is no palette.
  palettes.SetVisible("buttons", true);
  testing::ProcessEvents();
  auto* quick = static_cast<TFeedbackQuickAccessFrame*>(palettes.QuickAccess());
  ASSERT_NE(quick, nullptr);
  EXPECT_TRUE(quick->isVisible());
  EXPECT_EQ(palettes.Get("quickaccess"), nullptr);
  quick->FeedbackBtn()->click();
  EXPECT_EQ(commands->Executed, (std::vector<std::string>{"TSendFeedbackCommand"}));
  palettes.Release();
  EXPECT_EQ(palettes.QuickAccess(), nullptr);
}

// A property bar whose natural width is set by the test, as the tool options' is by
// the active tool.
class TWideBar : public TPaletteFrame {
 public:
  explicit TWideBar(int Width)
      : TPaletteFrame(nullptr, QStringLiteral("wide"), QStringLiteral("Wide"), TQDLDockFrameStyle::PropertyBar) {
    setMinimumWidth(100);
    setFixedHeight(30);
    SetNatural(Width);
  }
  void SetNatural(int Width) {
    FNatural = Width;
    updateGeometry();
  }
  QSize sizeHint() const override { return {FNatural, 30}; }

 private:
  int FNatural;
};

class TWideBarOnly : public IDefaultPalettesFactory {
 public:
  explicit TWideBarOnly(TWideBar* Bar) : FBar(Bar) {}
  std::vector<TQDLDockFrame*> CreateAll() override { return {FBar}; }

 private:
  TWideBar* FBar;
};

// The feedback button stands at the strip's right end while the other frames leave it
// room, and steps aside when they need the whole width.
TEST(ButtonsPaletteTest, TheFeedbackButtonShowsOnlyWhereThereIsRoom) {
  TMainWindowScene scene;
  QMainWindow& window = scene.Window;
  TQDLDockArea* area = scene.Area;
  auto container = ButtonsContainer();
  auto* wide = new TWideBar(600);
  TPalettes palettes(nullptr, std::make_shared<TWideBarOnly>(wide), nullptr, nullptr);
  palettes.SetQuickAccessFactory(std::make_shared<TFeedbackQuickAccessFactory>(container));
  palettes.Initialize();
  palettes.Attach(area);
  window.show();
  testing::ProcessEvents();
  QWidget* quick = palettes.QuickAccess();
  ASSERT_NE(quick, nullptr);
  const auto* strip = window.findChild<TQDLPropertyBarArea*>(QStringLiteral("PropertyBarArea"));
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(quick->isVisible());
  EXPECT_GT(quick->geometry().right(), strip->width() - 40) << "at the strip's right end";
  wide->SetNatural(990);  // the tool options need the whole width
  testing::ProcessEvents();
  EXPECT_FALSE(quick->isVisible());
  window.resize(1400, 700);  // a wider window gives the room back
  testing::ProcessEvents();
  EXPECT_TRUE(quick->isVisible());
  palettes.Release();
}

}  // namespace
}  // namespace velvorin

namespace velvorin {
namespace {

// The button bar's place in the strip is part of the layout: shown when the layout
// was saved, shown again when it is loaded.
TEST(ButtonsPaletteTest, TheLayoutKeepsWhetherTheBarIsShown) {
  TMainWindowScene scene;
  QMainWindow& window = scene.Window;
  TQDLDockArea* area = scene.Area;
  auto container = ButtonsContainer();
  TPalettes palettes(nullptr, std::make_shared<TButtonsOnly>(container), nullptr, nullptr);
  palettes.Initialize();
  palettes.Attach(area);
  window.show();
  testing::ProcessEvents();
  ASSERT_FALSE(palettes.GetVisible("buttons"));
  palettes.SetVisible("buttons", true);
  TPalettesLayoutValues shown;
  ASSERT_TRUE(palettes.SaveTo(&shown));
  EXPECT_EQ(shown["BarDock0.Zone"], "Top");
  EXPECT_EQ(shown["BarPanel0.Owner"], "BarDock0");
  EXPECT_EQ(shown["BarPanel0.ID"], "buttons");
  EXPECT_EQ(shown["BarPanel0.Visible"], "True");
  palettes.SetVisible("buttons", false);
  ASSERT_TRUE(palettes.LoadFrom(&shown));
  EXPECT_TRUE(palettes.GetVisible("buttons"));

  // A layout written before the strip was kept leaves the bar as it is.
  TPalettesLayoutValues older = shown;
  for (const char* key :
       {"BarDock0.Zone", "BarDock0.Top", "BarDock0.Left", "BarPanel0.Owner", "BarPanel0.ID", "BarPanel0.Visible"})
    older.erase(key);
  ASSERT_TRUE(palettes.LoadFrom(&older));
  EXPECT_TRUE(palettes.GetVisible("buttons"));
  // A strip naming a bar there is not refuses the whole layout.
  TPalettesLayoutValues unknown = shown;
  unknown["BarPanel0.Visible"] = "False";
  unknown["BarPanel1.Owner"] = "BarDock0";
  unknown["BarPanel1.ID"] = "nosuchbar";
  EXPECT_FALSE(palettes.LoadFrom(&unknown));
  EXPECT_TRUE(palettes.GetVisible("buttons"));
  palettes.Release();
}

TEST(ButtonsPaletteTest, BarsTheLayoutDoesNotNameAreLeftOut) {
  TMainWindowScene scene;
  auto* wide = new TWideBar(300);
  TPalettes palettes(nullptr, std::make_shared<TWideBarOnly>(wide), nullptr, nullptr);
  palettes.Initialize();
  palettes.Attach(scene.Area);
  scene.Window.show();
  testing::ProcessEvents();
  ASSERT_TRUE(palettes.GetVisible("wide"));
  TPalettesLayoutValues values;
  ASSERT_TRUE(palettes.SaveTo(&values));
  values["BarDock0.Zone"] = "top";
  values["BarDock1.Zone"] = "Floating";
  values["BarPanel0.Owner"] = "BarDock1";
  values["BarPanel0.ID"] = "wide";
  values["BarPanel0.Visible"] = "true";
  // Read until the first gap: BarPanel2 lies past it and names no bar there is.
  values["BarPanel2.Owner"] = "BarDock0";
  values["BarPanel2.ID"] = "nosuchbar";
  ASSERT_TRUE(palettes.LoadFrom(&values));
  testing::ProcessEvents();
  TQDLPropertyBarArea* bars = palettes.PropertyBarArea();
  ASSERT_EQ(bars->DockCount(), 2);
  EXPECT_EQ(bars->GetDock(1)->GetZone(), TQDLPropertyBarZone::Floating);
  EXPECT_EQ(bars->GetDock(bars->GetPanel(QStringLiteral("wide"))), bars->GetDock(1));
  EXPECT_TRUE(palettes.GetVisible("wide"));
  EXPECT_EQ(bars->height(), 0) << "the top dock has no open bar";
  palettes.Release();
}

}  // namespace
}  // namespace velvorin
