#pragma once
// The View branch: its commands, the plug-in View entries, the show and hide texts of grid, guides, perspective grid
// and impasto, and the check marks of snapping and locked guides.
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/menus/MenuHelperPlugin.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

class TMenuHelperViewItem : public TMenuHelperItem {
 public:
  using TInject =
      velvorin::TInject<IMenuCommandFactory, TMenuHelperPlugin, IMenuCommandStatus, ILocalization, IPreferences>;
  TMenuHelperViewItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                      std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                      std::shared_ptr<IMenuCommandStatus> MenuStatus, std::shared_ptr<ILocalization> Localization,
                      std::shared_ptr<IPreferences> Preferences);
  void Initialize(QMenuBar* MainMenu) override;
  void Update() override;
  std::string Name() override { return "MenuView"; }

 private:
  std::shared_ptr<TMenuHelperPlugin> FMenuHelperPlugin;
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPreferences> FPreferences;
};

}  // namespace velvorin
