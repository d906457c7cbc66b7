#pragma once
// The Help branch: its commands, the plug-in Help entries at its end and the About Plugins sub-menu.
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/menus/MenuHelperPlugin.h"

namespace velvorin {

class TMenuHelperHelpItem : public TMenuHelperItem {
 public:
  using TInject = velvorin::TInject<IMenuCommandFactory, TMenuHelperPlugin, IMenuCommandStatus>;
  TMenuHelperHelpItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                      std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                      std::shared_ptr<IMenuCommandStatus> MenuStatus);
  void Initialize(QMenuBar* MainMenu) override;
  void Update() override;
  std::string Name() override { return "MenuHelp"; }

 private:
  std::shared_ptr<TMenuHelperPlugin> FMenuHelperPlugin;
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
};

}  // namespace velvorin
