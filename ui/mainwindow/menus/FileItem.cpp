/*
 * Keeps the File branch in step with the program. Initialize fills the Import and Export sub-menus
 * and the Files path with plug-in entries, then attaches the branch's commands. Update enables
 * Open Recent, Import and Export according to the lock, the open document, the recent-file count
 * and whether each sub-menu has any entries.
 */
#include "ui/mainwindow/menus/FileItem.h"

#include "ui/controls/MenuItem.h"

namespace velvorin {

namespace {

// True only for an item with a sub-menu that holds at least one action; a plain item or an empty
// sub-menu gives false.
bool HasSubItems(const QAction* Item) { return SubMenuOf(Item) && !SubMenuOf(Item)->actions().isEmpty(); }

}  // namespace

TMenuHelperFileItem::TMenuHelperFileItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                                         std::shared_ptr<IMenuCommandStatus> MenuStatus,
                                         std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                                         std::shared_ptr<IMostRecentlyUsed> MRU)
    : TMenuHelperItem(std::move(MenuCommandFactory)),
      FMenuStatus(std::move(MenuStatus)),
      FMenuHelperPlugin(std::move(MenuHelperPlugin)),
      FMRU(std::move(MRU)) {}

void TMenuHelperFileItem::Initialize(QMenuBar* MainMenu) {
  if (!SetMainMenu(MainMenu)) return;
  FMenuHelperPlugin->BuildEntries(Item("MenuImportDocument"), TPluginMenuPath::Import, {});
  FMenuHelperPlugin->BuildEntries(Item("MenuExportDocument"), TPluginMenuPath::Export, {});
  FMenuHelperPlugin->BuildEntries(Item("MenuSeparator5"), TPluginMenuPath::Files,
                                  {TPluginMenuBuildOption::Append, TPluginMenuBuildOption::HideEmpty});
  AttachBranchCommands();
}

void TMenuHelperFileItem::Update() {
  TMenuHelperItem::Update();
  if (!FMainMenu) return;
  const bool unlocked = FMenuStatus->IsUnlocked();
  const bool document = FMenuStatus->HasDocument();
  // Open Recent stays off until at least one file is on the list.
  Item("MenuOpenRecent")->setEnabled(unlocked && FMRU->Count() > 0);
  Item("MenuImportDocument")->setEnabled(unlocked && HasSubItems(Item("MenuImportDocument")));
  Item("MenuExportDocument")
      ->setEnabled(unlocked && document && HasSubItems(Item("MenuExportDocument")) && !FMenuStatus->IsProtected());
  // Import entries get true for the document flag, since importing does not need an open document.
  FMenuHelperPlugin->UpdateEntries(TPluginMenuPath::Import, !unlocked, true, {});
  FMenuHelperPlugin->UpdateEntries(TPluginMenuPath::Export, !unlocked, document, {});
  FMenuHelperPlugin->UpdateEntries(TPluginMenuPath::Files, !unlocked, document, {});
}

}  // namespace velvorin
