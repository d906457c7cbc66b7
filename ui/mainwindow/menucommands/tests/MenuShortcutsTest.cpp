// Keys in a window that hosts the main menu, with the shortcut set the program
// ships: a press runs its menu command, chooses its tool or fires its custom action.
#include <QKeyEvent>
#include <QTest>
#include <fstream>
#include <sstream>

#include "document/Layer.h"
#include "services/Messenger.h"
#include "ui/mainwindow/menucommands/tests/MenuCommandsFixture.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcuts.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcutsHelper.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcutsProcessor.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// What the main window does with keys: offered to the processor first, then the
// tool (here: kept).
class TKeyWindow : public QMainWindow {
 public:
  std::shared_ptr<IKeyboardShortcutsProcessor> Processor;
  std::vector<int> ToTool;

 protected:
  void keyPressEvent(QKeyEvent* Event) override {
    TKeyPress press = KeyPressFromEvent(*Event);
    if (!Processor->Process(press.Key, press.KeyChar, press.Shift)) ToTool.push_back(Event->key());
  }
};

// The shipped table, read as the generator reads it.
std::vector<TKeyboardShortcut> DefaultSet() {
  std::vector<TKeyboardShortcut> set;
  std::ifstream table(VELVORIN_DEFAULT_SHORTCUTS);
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream in(line);
    std::string kind, target, keys;
    if (!(in >> kind >> target >> keys) || kind[0] == '#') continue;
    TKeyboardShortcut s;
    s.Value = TMenuService::TextToShortCut(keys);
    if (kind == "Menu") s = {GetShortcutIdOfName(target), TKeyboardShortcutKind::Menu, s.Value};
    if (kind == "Tool") s = {GetToolShortcutId(*EnumFromName<TToolName>(target)), TKeyboardShortcutKind::Tool, s.Value};
    if (kind == "Custom")
      s = {GetCustomShortcutId(*EnumFromName<TKeyboardShortcutsCustom>(target)), TKeyboardShortcutKind::Custom,
           s.Value};
    set.push_back(s);
  }
  return set;
}

class MenuShortcutsTest : public MenuCommandsTest {
 protected:
  void SetUp() override {
    MenuCommandsTest::SetUp();
    auto set = std::make_shared<TKeyboardShortcuts>(nullptr);
    set->SetShortcuts(DefaultSet());
    auto service = std::make_shared<TMenuService>(S.Localization);
    service->SetKeyNames(TKeyboardLayoutNames::FromLayout("us"));
    Helper = std::make_shared<TKeyboardShortcutsHelper>(set, service);
    RegisterMainWindowMenusTypes();
    RegisterMainWindowMenuCommandsTypes();
    RegisterWindowMenuDefaults(*S.Container);
    TTypesRegistry::Instance().CopyInto(*S.Container);
    // The dialogs' menu commands register from the dialogs folder, above this one.
    RegisterIdleMenuCommands(*S.Container);
    KeyWindow = new TKeyWindow();
    KeyWindow->Processor =
        std::make_shared<TKeyboardShortcutsProcessor>(set, S.Messenger, Helper, S.Interaction, Tools);
    BuildMainMenu(KeyWindow->menuBar());
    Menu = S.Container->Resolve<TMenuHelper>();
    Menu->Initialize(KeyWindow->menuBar());
    Helper->UpdateMenu(KeyWindow->menuBar());
    KeyWindow->show();
    KeyWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(KeyWindow));
    S.Messenger->Subscribe<TKeyboardShortcutPressed>(MakeListener<TKeyboardShortcutPressed>(
        [this](const void*, const TKeyboardShortcutPressed& M) { Pressed.emplace_back(M.ValueA(), M.ValueB()); }));
  }
  void TearDown() override {
    Menu.reset();
    delete KeyWindow;
    MenuCommandsTest::TearDown();
  }

  std::shared_ptr<TKeyboardShortcutsHelper> Helper;
  std::shared_ptr<TMenuHelper> Menu;
  TKeyWindow* KeyWindow = nullptr;
  std::vector<std::pair<TKeyboardShortcutKind, TKeyboardShortcutId>> Pressed;
};

TEST_F(MenuShortcutsTest, CtrlARunsSelectAllThroughItsMenuItem) {
  Open();
  Menu->UpdateMenus();
  EXPECT_EQ(FindMenuItem(KeyWindow->menuBar(), QStringLiteral("MenuSelectAll"))->property(ShortCutTextProperty),
            QStringLiteral("Ctrl+A"));
  QTest::keyClick(KeyWindow, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(S.Factory->LastName(), "SelectAll");
  EXPECT_TRUE(Pressed.empty()) << "menu shortcuts are the menu's";
  QTest::keyClick(KeyWindow, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(KeyWindow, Qt::Key_Y, Qt::ControlModifier);
  // Redo has nothing to redo: both presses reach the item, which stays disabled.
  EXPECT_EQ(S.Factory->LastName(), "SelectAll");
}

TEST_F(MenuShortcutsTest, LettersChooseToolsAndPunctuationFiresCustomActions) {
  QTest::keyClick(KeyWindow, Qt::Key_B);
  QTest::keyClick(KeyWindow, Qt::Key_E);
  QTest::keyClick(KeyWindow, Qt::Key_BracketRight, Qt::NoModifier);
  QTest::keyClick(KeyWindow, Qt::Key_X);
  ASSERT_EQ(Pressed.size(), 4u);
  EXPECT_EQ(Pressed[0], std::make_pair(TKeyboardShortcutKind::Tool, GetToolShortcutId(TToolName::Brush)));
  EXPECT_EQ(Pressed[1], std::make_pair(TKeyboardShortcutKind::Tool, GetToolShortcutId(TToolName::Eraser)));
  EXPECT_EQ(Pressed[2],
            std::make_pair(TKeyboardShortcutKind::Custom, GetCustomShortcutId(TKeyboardShortcutsCustom::IncBrushSize)));
  EXPECT_EQ(Pressed[3],
            std::make_pair(TKeyboardShortcutKind::Custom, GetCustomShortcutId(TKeyboardShortcutsCustom::SwapColors)));
  QTest::keyClick(KeyWindow, Qt::Key_F12);
  EXPECT_EQ(KeyWindow->ToTool, std::vector<int>{Qt::Key_F12}) << "unclaimed keys go to the tool";
}

TEST_F(MenuShortcutsTest, TheShippedSetHoldsTheUsualBindings) {
  const auto set = DefaultSet();
  const auto menuKey = [&](const char* Item) {
    for (const auto& s : set)
      if (s.Id == GetShortcutIdOfName(Item)) return Helper->ShortcutToText(s.Value);
    return std::string();
  };
  EXPECT_EQ(menuKey("MenuNewDocument"), "Ctrl+N");
  EXPECT_EQ(menuKey("MenuOpenDocument"), "Ctrl+O");
  EXPECT_EQ(menuKey("MenuSaveDocument"), "Ctrl+S");
  EXPECT_EQ(menuKey("MenuSaveDocumentAs"), "Ctrl+Shift+S");
  EXPECT_EQ(menuKey("MenuCloseDocument"), "Ctrl+W");
  EXPECT_EQ(menuKey("MenuExit"), "Ctrl+Q");
  EXPECT_EQ(menuKey("MenuEditUndo"), "Ctrl+Z");
  EXPECT_EQ(menuKey("MenuEditCopy"), "Ctrl+C");
  EXPECT_EQ(menuKey("MenuEditCut"), "Ctrl+X");
  EXPECT_EQ(menuKey("MenuEditPaste"), "Ctrl+V");
  EXPECT_EQ(menuKey("MenuSelectAll"), "Ctrl+A");
  EXPECT_EQ(menuKey("MenuSelectDeselect"), "Ctrl+D");
  // Every target names a menu item of the program, an allowed tool or an action.
  std::set<TKeyboardShortcutId> menuIds;
  for (const TMainMenuEntry& entry : MainMenuEntries()) menuIds.insert(GetShortcutIdOfName(entry.Name));
  for (const auto& s : set)
    if (s.Kind == TKeyboardShortcutKind::Menu) EXPECT_TRUE(menuIds.count(s.Id)) << Helper->ShortcutToText(s.Value);
  // No key combination is taken twice.
  std::set<TShortCut> values;
  for (const auto& s : set) EXPECT_TRUE(values.insert(s.Value).second) << Helper->ShortcutToText(s.Value);
}

}  // namespace
}  // namespace velvorin
