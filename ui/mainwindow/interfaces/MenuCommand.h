#pragma once
// One action of the main menu: it knows whether its item is visible and enabled and
// carries the action out. One object per command class and process.
namespace velvorin {

class TQDLMenuItem;

class IMenuCommand {
 public:
  virtual ~IMenuCommand() = default;
  // Binds the command to its menu item (the first binding stays): a click runs it,
  // and the item takes its keyboard shortcut from the shortcut set.
  virtual void Attach(TQDLMenuItem* MenuItem) = 0;
  // Refreshes the menu status, then runs the action when the command is visible and
  // enabled; silently nothing otherwise.
  virtual void Execute() = 0;
  // Copies visible and enabled to the bound item (the caller refreshed the status).
  virtual void Update() = 0;
};

}  // namespace velvorin
