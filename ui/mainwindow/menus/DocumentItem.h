#pragma once
// The Document branch: its commands, the plug-in Document and Adjustments entries and the check marks of the colour
// mode.
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/menus/MenuHelperPlugin.h"

namespace velvorin {

class TMenuHelperDocumentItem : public TMenuHelperItem {
 public:
  using TInject = velvorin::TInject<IMenuCommandFactory, TMenuHelperPlugin, IMenuCommandStatus>;
  TMenuHelperDocumentItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                          std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                          std::shared_ptr<IMenuCommandStatus> MenuStatus);
  void Initialize(QMenuBar* MainMenu) override;
  void Update() override;
  std::string Name() override { return "MenuDocument"; }

 private:
  std::shared_ptr<TMenuHelperPlugin> FMenuHelperPlugin;
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
};

}  // namespace velvorin
