#pragma once
// The File branch: its commands, the plug-in Import, Export and Files entries, and
// the states of the Open Recent, Import and Export sub-menus.
#include "services/interfaces/MostRecentlyUsed.h"
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/menus/MenuHelperPlugin.h"

namespace velvorin {

class TMenuHelperFileItem : public TMenuHelperItem {
 public:
  using TInject = velvorin::TInject<IMenuCommandFactory, IMenuCommandStatus, TMenuHelperPlugin, IMostRecentlyUsed>;
  TMenuHelperFileItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                      std::shared_ptr<IMenuCommandStatus> MenuStatus,
                      std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin, std::shared_ptr<IMostRecentlyUsed> MRU);
  void Initialize(QMenuBar* MainMenu) override;
  void Update() override;
  std::string Name() override { return "MenuFile"; }

 private:
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
  std::shared_ptr<TMenuHelperPlugin> FMenuHelperPlugin;
  std::shared_ptr<IMostRecentlyUsed> FMRU;
};

}  // namespace velvorin
