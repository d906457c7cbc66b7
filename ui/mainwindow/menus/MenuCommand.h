#pragma once
// The base of every menu command: bound to its menu item once, it copies its visible
// and enabled state to the item and, when clicked, refreshes the status and runs its
// action only if it is visible and enabled at that moment.
#include <memory>

#include "commands/interfaces/Command.h"
#include "ui/mainwindow/interfaces/MenuCommand.h"
#include "ui/mainwindow/menus/MenuCommandStatus.h"

namespace velvorin {

class TMenuCommand : public IMenuCommand {
 public:
  TMenuCommand(std::shared_ptr<IMenuCommandStatus> MenuStatus, std::shared_ptr<ICommandFactory> CommandFactory);

  void Attach(TQDLMenuItem* MenuItem) override;
  void Execute() override;
  void Update() override;

  TQDLMenuItem* MenuItem() const { return FMenuItem; }

 protected:
  virtual bool IsVisible() { return true; }
  virtual bool IsEnabled() = 0;
  virtual void DoExecute() = 0;

  // Not owned: the item belongs to the main menu, which outlives the bindings' use.
  TQDLMenuItem* FMenuItem = nullptr;
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
  std::shared_ptr<ICommandFactory> FCommandFactory;
};

}  // namespace velvorin
