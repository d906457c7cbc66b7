#pragma once
// Offered every key press of the main window first: a press that is a Tool or Custom
// shortcut of the current set is announced (TKeyboardShortcutPressed) and consumed;
// Menu shortcuts are left to their menu items, other keys to the active tool.
#include <memory>

#include "platform/Container.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/interfaces/PaintingTool.h"
#include "tools/interfaces/Tools.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"

namespace velvorin {

class TKeyboardShortcutsProcessor : public IKeyboardShortcutsProcessor {
 public:
  using TInject = velvorin::TInject<IKeyboardShortcuts, IMessenger, IKeyboardShortcutsHelper, IUserInteraction, ITools>;
  TKeyboardShortcutsProcessor(std::shared_ptr<IKeyboardShortcuts> KeyboardShortcuts,
                              std::shared_ptr<IMessenger> Messenger,
                              std::shared_ptr<IKeyboardShortcutsHelper> KeyboardShortcutsHelper,
                              std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<ITools> Tools);

  // Nothing is announced while the interface is blocked or the active tool works.
  bool Process(uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;

 private:
  bool IsActiveToolBusy();

  std::shared_ptr<IKeyboardShortcuts> FKeyboardShortcuts;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IKeyboardShortcutsHelper> FKeyboardShortcutsHelper;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<ITools> FTools;
};

}  // namespace velvorin
