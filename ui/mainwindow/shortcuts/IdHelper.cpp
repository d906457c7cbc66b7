/*
 * Turns the names of menu items, tools and custom actions into the numeric ids a shortcut set
 * stores, and says which tools may take a shortcut. Tool and custom names are built as a prefix
 * plus the enum's name and then hashed, so the id depends only on that text. A null menu item maps
 * to id 0.
 */
#include "ui/mainwindow/shortcuts/IdHelper.h"

#include <QString>

#include "services/Hash.h"
#include "ui/controls/MenuItem.h"

namespace velvorin {

TKeyboardShortcutId GetShortcutIdOfName(const std::string& Name) {
  // The UTF-8 name is converted to UTF-16 first, so the hash runs over the same 16-bit code units
  // the item's QString holds.
  return SuperFastHash(QString::fromStdString(Name).toStdU16String());
}

std::string GetToolShortcutName(TToolName Tool) { return "Tool" + EnumName(Tool); }

std::string GetCustomShortcutName(TKeyboardShortcutsCustom Custom) { return "Custom" + EnumName(Custom); }

TKeyboardShortcutId GetToolShortcutId(TToolName Tool) { return GetShortcutIdOfName(GetToolShortcutName(Tool)); }

TKeyboardShortcutId GetCustomShortcutId(TKeyboardShortcutsCustom Custom) {
  return GetShortcutIdOfName(GetCustomShortcutName(Custom));
}

TKeyboardShortcutId GetMenuShortcutId(const TQDLMenuItem* MenuItem) {
  // Hashes the item's object name, the same text UpdateItems hashes, so a menu item and its set
  // entry get the same id.
  return MenuItem ? GetShortcutIdOfName(MenuItem->objectName().toStdString()) : 0;
}

bool IsToolShortcutAllowed(TToolName Tool) {
  switch (Tool) {
    case TToolName::Unknown:
    case TToolName::Playback:
    case TToolName::LayerTransform:
    case TToolName::SelectionTransform:
      return false;
    default:
      return true;
  }
}

}  // namespace velvorin
