#pragma once
// The Open Recent sub-menu: the recent files at its top, numbered, newest first;
// rebuilt whenever the list changes.
#include "commands/interfaces/Command.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "ui/mainwindow/menus/MenuHelper.h"

namespace velvorin {

class TMenuHelperFileMRUItem : public TMenuHelperItem {
 public:
  using TInject = velvorin::TInject<IMenuCommandFactory, ICommandFactory, IMostRecentlyUsed, ILocalization, IDialogs>;
  TMenuHelperFileMRUItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                         std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<IMostRecentlyUsed> MRU,
                         std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDialogs> Dialogs);
  void Initialize(QMenuBar* MainMenu) override;
  void Update() override;
  std::string Name() override { return "MenuOpenRecent"; }

  // Opens the recent file at that position of the list as it is now; a file that
  // is gone is reported and leaves the list.
  void MenuMRUClick(int Index);

 private:
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<IMostRecentlyUsed> FMRU;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IDialogs> FDialogs;
};

}  // namespace velvorin
