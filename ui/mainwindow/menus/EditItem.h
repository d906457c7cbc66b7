#pragma once
// The Edit branch: its commands, the plug-in Edit entries, the Purge and Presets sub-menus and the Undo and Redo texts
// naming the history steps.
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/menus/MenuHelperPlugin.h"

namespace velvorin {

class TMenuHelperEditItem : public TMenuHelperItem {
 public:
  using TInject = velvorin::TInject<IMenuCommandFactory, TMenuHelperPlugin, IMenuCommandStatus, ILocalization>;
  TMenuHelperEditItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                      std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                      std::shared_ptr<IMenuCommandStatus> MenuStatus, std::shared_ptr<ILocalization> Localization);
  void Initialize(QMenuBar* MainMenu) override;
  void Update() override;
  std::string Name() override { return "MenuEdit"; }

 private:
  std::shared_ptr<TMenuHelperPlugin> FMenuHelperPlugin;
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
