/*
 * Builds the Select branch. Initialize adds the plug-in Select entries after a separator and then
 * attaches the branch's own commands. Update enables those plug-in entries only when the menu is
 * unlocked and a document is open.
 */
#include "ui/mainwindow/menus/SelectItem.h"

#include "ui/controls/MenuItem.h"

namespace velvorin {

TMenuHelperSelectItem::TMenuHelperSelectItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                                             std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                                             std::shared_ptr<IMenuCommandStatus> MenuStatus)
    : TMenuHelperItem(std::move(MenuCommandFactory)),
      FMenuHelperPlugin(std::move(MenuHelperPlugin)),
      FMenuStatus(std::move(MenuStatus)) {}

void TMenuHelperSelectItem::Initialize(QMenuBar* MainMenu) {
  // Nothing is built if SetMainMenu refuses the menu bar.
  if (!SetMainMenu(MainMenu)) return;
  FMenuHelperPlugin->BuildEntries(Item("MenuSeparator26"), TPluginMenuPath::Select,
                                  {TPluginMenuBuildOption::Append, TPluginMenuBuildOption::HideEmpty});
  AttachBranchCommands();
}

void TMenuHelperSelectItem::Update() {
  TMenuHelperItem::Update();
  if (!FMainMenu) return;
  const bool document = FMenuStatus->HasDocument();
  // The second argument is the negation of "unlocked with a document": unlocked but with no
  // document gives true, and so does locked with a document.
  FMenuHelperPlugin->UpdateEntries(
      TPluginMenuPath::Select, !(FMenuStatus->IsUnlocked() && document), document,
      {TPluginMenuUpdateOption::ColorFormatPixel, TPluginMenuUpdateOption::ColorFormatText});
}

}  // namespace velvorin
