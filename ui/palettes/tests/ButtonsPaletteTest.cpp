// The Button Bar: each button runs its menu command by class name, nothing runs
// while the palettes are blocked, and the bar keeps nothing in the session.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QToolBar>

#include "ui/controls/SpeedButton.h"
#include "ui/mainwindow/interfaces/MenuCommandFactory.h"
#include "ui/palettes/ButtonsPalette.h"
#include "ui/palettes/Palettes.h"
#include "ui/palettes/tests/PaletteTesting.h"

namespace velvorin {
namespace {

class TRecordingMenuCommands : public IMenuCommandFactory {
 public:
  std::shared_ptr<IMenuCommand> Get(const std::string&) override { return nullptr; }
  void Execute(const std::string& CommandName) override { Executed.push_back(CommandName); }
  std::vector<std::string> Executed;
};

class TButtonsOnly : public IDefaultPalettesFactory {
 public:
  explicit TButtonsOnly(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  std::vector<TQDLDockFrame*> CreateAll() override { return {new TButtonsFrame(FContainer)}; }

 private:
  std::shared_ptr<TContainer> FContainer;
};

TEST(ButtonsPaletteTest, ButtonsRunTheirMenuCommands) {
  testing::TestApplication();
  auto container = std::make_shared<TContainer>();
  auto commands = std::make_shared<TRecordingMenuCommands>();
  container->RegisterInstance<IMenuCommandFactory>(commands);
  TButtonsFrame frame(container);
  EXPECT_EQ(frame.ID(), "buttons");
  EXPECT_EQ(frame.GetTitle(), "Button Bar");
  EXPECT_EQ(frame.Style(), TQDLDockFrameStyle::PropertyBar);
  EXPECT_EQ(frame.size(), QSize(210, 30));
  for (const char* name : {"NewBtn", "OpenBtn", "SaveBtn", "CutBtn", "CopyBtn", "PasteBtn", "UndoBtn", "RedoBtn"})
    frame.Btn(name)->click();
  EXPECT_EQ(commands->Executed,
            (std::vector<std::string>{"TNewDocumentCommand", "TOpenDocumentCommand", "TSaveDocumentCommand", "TCutCommand",
                                      "TCopyCommand", "TPasteCommand", "TUndoCommand", "TRedoCommand"}));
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

// In the main window the bar waits hidden in the property bar strip until the
// Window menu shows it; the tool options strip shows and hides the same way.
TEST(ButtonsPaletteTest, TheBarWaitsHiddenInThePropertyBarStrip) {
  testing::TestApplication();
  QMainWindow window;
  window.setObjectName(QStringLiteral("MainForm"));
  window.resize(1000, 700);
  auto* site = new QWidget(&window);
  window.setCentralWidget(site);
  auto* area = new TQDLDockArea(site);
  area->SetCentralControl(new QLabel(QStringLiteral("Documents")));
  auto container = std::make_shared<TContainer>();
  auto commands = std::make_shared<TRecordingMenuCommands>();
  container->RegisterInstance<IMenuCommandFactory>(commands);
  TPalettes palettes(nullptr, std::make_shared<TButtonsOnly>(container), nullptr, nullptr);
  palettes.SetQuickAccessFactory(std::make_shared<TFeedbackQuickAccessFactory>(container));
  palettes.Initialize();
  palettes.Attach(area);
  window.show();
  testing::ProcessEvents();
  ASSERT_NE(window.findChild<QToolBar*>(QStringLiteral("PropertyBarArea")), nullptr);
  EXPECT_FALSE(palettes.GetVisible("buttons"));
  palettes.SetVisible("buttons", true);
  testing::ProcessEvents();
  EXPECT_TRUE(palettes.GetVisible("buttons"));
  EXPECT_EQ(palettes.Get("buttons")->GetTitle(), "Button Bar");
  palettes.SetVisible("buttons", false);
  EXPECT_FALSE(palettes.GetVisible("buttons"));
  // The feedback button sits in the strip and is no palette.
  auto* quick = static_cast<TFeedbackQuickAccessFrame*>(palettes.QuickAccess());
  ASSERT_NE(quick, nullptr);
  EXPECT_TRUE(quick->isVisible());
  EXPECT_EQ(palettes.Get("quickaccess"), nullptr);
  quick->FeedbackBtn()->click();
  EXPECT_EQ(commands->Executed, (std::vector<std::string>{"TSendFeedbackCommand"}));
  palettes.Release();
  EXPECT_EQ(palettes.QuickAccess(), nullptr);
}

}  // namespace
}  // namespace velvorin
