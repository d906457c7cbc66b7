/*
 * Builds and refreshes the Help branch. Once SetMainMenu accepts the bar, Initialize builds the
 * plug-in Help entries on the branch and the About Plugins entries, then binds the branch
 * commands. Update runs the base refresh first, then sets About Plugins and the plug-in entries
 * from the unlocked status.
 */
#include "ui/mainwindow/menus/HelpItem.h"

#include "ui/controls/MenuItem.h"

namespace velvorin {

TMenuHelperHelpItem::TMenuHelperHelpItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                                         std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                                         std::shared_ptr<IMenuCommandStatus> MenuStatus)
    : TMenuHelperItem(std::move(MenuCommandFactory)),
      FMenuHelperPlugin(std::move(MenuHelperPlugin)),
      FMenuStatus(std::move(MenuStatus)) {}

void TMenuHelperHelpItem::Initialize(QMenuBar* MainMenu) {
  if (!SetMainMenu(MainMenu)) return;
  FMenuHelperPlugin->BuildEntries(Item("MenuHelp"), TPluginMenuPath::Help, {});
  FMenuHelperPlugin->BuildAboutEntries(Item("MenuHelpAboutPlugins"));
  AttachBranchCommands();
}

void TMenuHelperHelpItem::Update() {
  TMenuHelperItem::Update();
  // With no menu bar held, only the base refresh runs and the items below are left alone.
  if (!FMainMenu) return;
  const bool unlocked = FMenuStatus->IsUnlocked();
  Item("MenuHelpAboutPlugins")->setEnabled(unlocked);
  FMenuHelperPlugin->UpdateEntries(TPluginMenuPath::Help, !unlocked, true, {});
}

}  // namespace velvorin
