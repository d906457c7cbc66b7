#pragma once
// The Layer branch: its commands, the plug-in Layer entries and the texts that follow the active layer (background or
// layer, merge down or merge group).
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/menus/MenuHelperPlugin.h"

namespace velvorin {

class TMenuHelperLayerItem : public TMenuHelperItem {
 public:
  using TInject = velvorin::TInject<IMenuCommandFactory, TMenuHelperPlugin, IMenuCommandStatus, ILocalization>;
  TMenuHelperLayerItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                       std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                       std::shared_ptr<IMenuCommandStatus> MenuStatus, std::shared_ptr<ILocalization> Localization);
  void Initialize(QMenuBar* MainMenu) override;
  void Update() override;
  std::string Name() override { return "MenuLayer"; }

 private:
  std::shared_ptr<TMenuHelperPlugin> FMenuHelperPlugin;
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
