/*
 * Decides whether a main-window key press is a global shortcut. Process turns the press into a
 * shortcut value through the helper, looks it up in the set and, for a Tool or Custom entry, sends
 * TKeyboardShortcutPressed with the entry's kind and id. Blocked interaction and a busy active
 * tool are both checked before any lookup.
 */
#include "ui/mainwindow/shortcuts/KeyboardShortcutsProcessor.h"

#include "tools/interfaces/PaintingTool.h"

namespace velvorin {

TKeyboardShortcutsProcessor::TKeyboardShortcutsProcessor(
    std::shared_ptr<IKeyboardShortcuts> KeyboardShortcuts, std::shared_ptr<IMessenger> Messenger,
    std::shared_ptr<IKeyboardShortcutsHelper> KeyboardShortcutsHelper,
    std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<ITools> Tools)
    : FKeyboardShortcuts(std::move(KeyboardShortcuts)),
      FMessenger(std::move(Messenger)),
      FKeyboardShortcutsHelper(std::move(KeyboardShortcutsHelper)),
      FUserInteraction(std::move(UserInteraction)),
      FTools(std::move(Tools)) {}

bool TKeyboardShortcutsProcessor::IsActiveToolBusy() {
  // A processor built without a tools service, or with no active tool, never counts as busy.
  const std::shared_ptr<ITool> tool = FTools ? FTools->GetActive() : nullptr;
  if (!tool) return false;
  if (tool->GetInUse()) return true;
  const auto painting = std::dynamic_pointer_cast<IPaintingTool>(tool);
  // Only tools that also implement IPaintingTool are asked about an ongoing stroke.
  return painting && painting->GetIsPainting();
}

bool TKeyboardShortcutsProcessor::Process(uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  if (FUserInteraction->IsBlocked(TInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                                TInteraction::DocumentSwitching, TInteraction::Application}) ||
      IsActiveToolBusy())
    return false;
  const uint16_t key = FKeyboardShortcutsHelper->GetKey(Key, KeyChar, Shift);
  const TShortCut value = FKeyboardShortcutsHelper->GetShortcut(key, Shift);
  const int32_t index = FKeyboardShortcuts->FindShortcut(value);
  if (index < 0) return false;
  const TKeyboardShortcut shortcut = FKeyboardShortcuts->GetShortcut(index);
  // Menu entries return false without touching Key, so the press reaches Qt and the menu item's
  // own key sequence fires it.
  if (shortcut.Kind == TKeyboardShortcutKind::Menu) return false;
  FMessenger->Send<TKeyboardShortcutPressed>(this, shortcut.Kind, shortcut.Id);
  // Setting Key to 0 marks the press as consumed for the caller; KeyChar is left as it was.
  Key = 0;
  return true;
}

}  // namespace velvorin
