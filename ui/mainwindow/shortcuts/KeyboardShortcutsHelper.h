#pragma once
// Turns key presses into shortcut values and shortcut values into the texts menus
// show, and writes the current set into the main menu's items.
#include <QKeyEvent>
#include <map>
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/mainwindow/shortcuts/MenuService.h"

class QAction;

namespace velvorin {

// The dynamic property of a menu item that holds its shortcut text, which the main
// menu's pop-ups show in place of Qt's own spelling.
constexpr const char* ShortCutTextProperty = "ShortCutText";

class TKeyboardShortcutsHelper : public IKeyboardShortcutsHelper {
 public:
  using TInject = velvorin::TInject<IKeyboardShortcuts, TMenuService>;
  TKeyboardShortcutsHelper(std::shared_ptr<IKeyboardShortcuts> Shortcuts, std::shared_ptr<TMenuService> MenuService);

  uint16_t GetKey(uint16_t Key, char16_t KeyChar, TShiftState Shift) override;
  TShortCut GetShortcut(uint16_t Key, TShiftState Shift) override;
  TKeyboardShortcutId GetShortcutId(const TQDLMenuItem* MenuItem) override;
  std::string ShortcutToText(TShortCut Shortcut) override;
  // Leaves separators and items with sub-menus alone; every other item gets the
  // set's shortcut for its component name, or none.
  void UpdateMenu(QMenuBar* MainMenu) override;
  bool IsSupportedShortcut(TShortCut Shortcut) override;

  // Gives one item its shortcuts (none removes them): the key sequences Qt matches
  // and the text of the first.
  void SetItemShortcuts(QAction* Item, const std::vector<TShortCut>& Shortcuts);

 private:
  void UpdateItems(const QList<QAction*>& Items, const std::multimap<TKeyboardShortcutId, TShortCut>& Set);

  std::shared_ptr<IKeyboardShortcuts> FShortcuts;
  std::shared_ptr<TMenuService> FMenuService;
};

// A key press in the terms of the shortcut set: the virtual key (0 for a key the
// layout decides, whose character is then in KeyChar) and the modifiers.
struct TKeyPress {
  uint16_t Key = 0;
  char16_t KeyChar = 0;
  TShiftState Shift;
};
TKeyPress KeyPressFromEvent(const QKeyEvent& Event);
TShiftState ShiftStateFromModifiers(Qt::KeyboardModifiers Modifiers);

}  // namespace velvorin
