#pragma once
// The Filter branch: the plug-in filters, the default and custom filter groups, and Last Filter, which repeats the last
// filter run from this menu.
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/menus/MenuHelperPlugin.h"

namespace velvorin {

class TMenuHelperFilterItem : public TMenuHelperItem {
 public:
  using TInject = velvorin::TInject<IMenuCommandFactory, TMenuHelperPlugin, IMenuCommandStatus, ILocalization>;
  TMenuHelperFilterItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                        std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                        std::shared_ptr<IMenuCommandStatus> MenuStatus, std::shared_ptr<ILocalization> Localization);
  void Initialize(QMenuBar* MainMenu) override;
  void Update() override;
  std::string Name() override { return "MenuFilter"; }

 private:
  std::shared_ptr<TMenuHelperPlugin> FMenuHelperPlugin;
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
