/*
 * Declares a branch builder that is injected, in TInject order, with the command factory, the
 * plug-in helper and the menu status. Initialize runs once with the menu bar, and Update runs on
 * every refresh.
 */
#pragma once
// The Select branch: its commands and the plug-in Select entries.
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/mainwindow/menus/MenuHelperPlugin.h"

namespace velvorin {

class TMenuHelperSelectItem : public TMenuHelperItem {
 public:
  using TInject = velvorin::TInject<IMenuCommandFactory, TMenuHelperPlugin, IMenuCommandStatus>;
  TMenuHelperSelectItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                        std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                        std::shared_ptr<IMenuCommandStatus> MenuStatus);
  void Initialize(QMenuBar* MainMenu) override;
  void Update() override;
  std::string Name() override { return "MenuSelect"; }

 private:
  // Registered as a singleton, so it is the same plug-in helper every other branch uses.
  std::shared_ptr<TMenuHelperPlugin> FMenuHelperPlugin;
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
};

}  // namespace velvorin
