// The main menu as the program builds it, against its table: every item's component
// name, text and place, separators, check marks, and the command each item is bound to.
#include <QMenu>

#include "ui/mainwindow/menucommands/tests/MenuCommandsFixture.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// The commands that come with their dialogs, in a later part of the program.
const std::vector<std::string> DialogModuleCommands = {
    "TSaveEventsCommand",           "TPrintWithPreviewCommand", "TDeleteCommand",        "TDuplicateDocumentCommand",
    "TImpastoPropertiesCommand",    "TCanvasSizeCommand",       "TDocumentSizeCommand",  "TDeskewCommand",
    "TRotateDocumentFreeCommand",   "TSeamCarveLayerCommand",   "TSelectFeatherCommand", "TSelectModifyCommand",
    "TLoadSelectionCommand",        "TSaveSelectionCommand",    "TNewGuideCommand",      "TDeleteLayoutCommand",
    "TManageCustomPalettesCommand", "TSendFeedbackCommand"};

// Stands in for a command a dialog brings, to see its item bound.
class TDialogCommandProbe : public TMenuCommand {
 public:
  using TMenuCommand::TMenuCommand;

 protected:
  bool IsEnabled() override { return true; }
  void DoExecute() override {}
};

// The built items under each parent (the bar's under ""), in menu order; the plug-ins'
// entries and filter groups have tests of their own.
void Collect(const QList<QAction*>& Items, const std::string& Parent,
             std::map<std::string, std::vector<const QAction*>>& Children) {
  for (const QAction* item : Items) {
    if (item->objectName().startsWith(QStringLiteral("MenuPlugin"))) continue;
    Children[Parent].push_back(item);
    if (item->menu()) Collect(item->menu()->actions(), item->objectName().toStdString(), Children);
  }
}

std::vector<std::string> Names(const std::vector<const QAction*>& Items) {
  std::vector<std::string> names;
  for (const QAction* item : Items) names.push_back(item->objectName().toStdString());
  return names;
}

class MainMenuStructureTest : public MenuCommandsTest {};

// The menu table is the one description of the menu: the program builds exactly its
// entries, each under its parent in the table's order, with its text, kind and check
// mark, every item with a command bound to that command. (What each item does is the
// program wiring test's.)
TEST_F(MainMenuStructureTest, TheBuiltMenuIsTheTableWithEveryItemBoundToItsCommand) {
  for (const std::string& name : DialogModuleCommands)
    S.Container->AsSingleton(S.Container->RegisterFactory(
        typeid(IMenuCommand), typeid(TDialogCommandProbe), name, [](TContainer& C) -> std::shared_ptr<void> {
          std::shared_ptr<IMenuCommand> probe =
              std::make_shared<TDialogCommandProbe>(C.Resolve<IMenuCommandStatus>(), C.Resolve<ICommandFactory>());
          return probe;
        }));
  Build();
  std::map<std::string, std::vector<const QAction*>> built;
  Collect(Window->menuBar()->actions(), "", built);
  std::map<std::string, std::vector<std::string>> table;
  for (const TMainMenuEntry& entry : MainMenuEntries()) table[entry.Parent ? entry.Parent : ""].push_back(entry.Name);
  for (const auto& [parent, items] : built) EXPECT_EQ(Names(items), table[parent]) << "under " << parent;
  for (const auto& [parent, names] : table) EXPECT_TRUE(built.count(parent)) << parent << " shows nothing";

  for (const TMainMenuEntry& entry : MainMenuEntries()) {
    auto* item = Item(entry.Name);
    ASSERT_NE(item, nullptr) << entry.Name;
    EXPECT_EQ(item->isSeparator(), entry.Kind == TMainMenuEntryKind::Separator) << entry.Name;
    EXPECT_EQ(item->menu() != nullptr, entry.Kind == TMainMenuEntryKind::SubMenu) << entry.Name;
    EXPECT_EQ(item->isCheckable(), entry.Checkable) << entry.Name;
    if (entry.Kind != TMainMenuEntryKind::Separator) EXPECT_EQ(item->text().toStdString(), entry.Text) << entry.Name;
    if (!entry.Command) continue;
    auto* command = dynamic_cast<TMenuCommand*>(Command(entry.Command).get());
    ASSERT_NE(command, nullptr) << entry.Command;
    EXPECT_EQ(command->MenuItem(), item) << entry.Command << " is bound to another item";
  }

  // The bar as a user reads it.
  std::vector<std::string> bar;
  for (const QAction* branch : built[""]) bar.push_back(branch->text().toStdString());
  EXPECT_EQ(bar, (std::vector<std::string>{"File", "Edit", "Document", "Layer", "Select", "Filter", "View", "Window",
                                           "Help"}));
  for (const char* branch : MainMenuBranches())
    EXPECT_EQ(Item(branch)->ShortCutMode(), TShortCutMode::Static) << "top-level items take no shortcut";
  EXPECT_EQ(Item("MenuSelectAll")->ShortCutMode(), TShortCutMode::Dynamic);
  EXPECT_EQ(Item("MenuFilterLastFilter")->ShortCutMode(), TShortCutMode::Dynamic);
}

// An item shows whatever its command will use: a dialog or service the program lacks
// is an error naming it when the item runs, and a command nobody registered fails the
// menu's set-up, never a hidden item. The dialogs' own commands stand in idle here.
TEST_F(MainMenuStructureTest, ItemsShowWhetherOrNotTheirDialogsAreRegistered) {
  Build();
  Helper->UpdateMenus();
  for (const TMainMenuEntry& entry : MainMenuEntries())
    if (entry.Command && std::find(DialogModuleCommands.begin(), DialogModuleCommands.end(), entry.Command) !=
                             DialogModuleCommands.end())
      EXPECT_TRUE(Item(entry.Name)->isVisible()) << entry.Name;
  EXPECT_TRUE(Item("MenuNewDocument")->isVisible());
  EXPECT_TRUE(Item("MenuEditPreferences")->isVisible());
  EXPECT_TRUE(Item("MenuPrint")->isVisible());
  EXPECT_FALSE(Item("MenuPrint")->isEnabled()) << "no printer";
  EXPECT_TRUE(Item("MenuOpenDocument")->isVisible());
  EXPECT_TRUE(Item("MenuSelectAll")->isVisible());
  EXPECT_TRUE(Item("MenuExit")->isVisible());
  EXPECT_FALSE(Item("MenuSeparator30")->isVisible()) << "no plug-in filters";
}

TEST_F(MainMenuStructureTest, OpeningAnyTopLevelMenuUpdatesEveryBranch) {
  Build();
  Open();
  Helper->UpdateMenus();
  EXPECT_TRUE(Item("MenuSelectAll")->isEnabled());
  S.Documents->CloseAll();
  emit Item("MenuHelp")->menu()->aboutToShow();
  EXPECT_FALSE(Item("MenuSelectAll")->isEnabled()) << "the Select branch follows the Help menu's opening";
}

}  // namespace
}  // namespace velvorin
