#pragma once
// The services behind the keyboard shortcuts editor: display names and the rules a
// shortcut must follow, the named shortcut sets kept as files, and the HTML page that
// lists every command with its shortcut.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/interfaces/Tools.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"

class QMenuBar;

namespace velvorin {

enum class TKeyboardShortcutsCustom : uint8_t;

class IKeyboardShortcutsEditorHelper {
 public:
  virtual ~IKeyboardShortcutsEditorHelper() = default;
  // The translated display name; "---" for a tool or action without one.
  virtual std::string GetToolName(TToolName Tool) = 0;
  virtual std::string GetCustomName(TKeyboardShortcutsCustom Custom) = 0;
  // Menu commands take Ctrl combinations and the bare function keys F1 to F12.
  virtual bool IsValidMenuShortcut(TShortCut Shortcut) = 0;
  // Tools take the bare letters A to Z.
  virtual bool IsValidToolShortcut(TShortCut Shortcut) = 0;
  // Keys that are never a shortcut; Escape and Delete only when special keys are
  // not allowed.
  virtual bool IsInvalidKey(uint16_t Key, bool AllowSpecialKeys) = 0;
};

class IKeyboardShortcutsSets {
 public:
  virtual ~IKeyboardShortcutsSets() = default;
  // Full paths: the shipped sets first, then the user's.
  virtual std::vector<std::string> GetSets() = 0;
  // False when a set of that display name exists, whatever its letter case.
  virtual bool CanAddSet(const std::string& Name) = 0;
  // Writes the shortcuts as a new user set and returns its index.
  virtual int32_t AddSet(const std::string& Name, const std::vector<TKeyboardShortcut>& Shortcuts) = 0;
  // Only the user's own sets can be deleted. Indices outside the list raise
  // std::out_of_range here, in DeleteSet and in LoadSet.
  virtual bool CanDeleteSet(int32_t Index) = 0;
  virtual void DeleteSet(int32_t Index) = 0;
  // Empty for a set that cannot be read.
  virtual std::vector<TKeyboardShortcut> LoadSet(int32_t Index) = 0;
  virtual int32_t Count() = 0;
};

class IKeyboardShortcutsEditorHtml {
 public:
  virtual ~IKeyboardShortcutsEditorHtml() = default;
  // One HTML page listing the menu's commands, the tools and the misc actions with
  // the shortcuts the set gives them.
  virtual std::string Generate(const QMenuBar* Menu, const std::vector<TKeyboardShortcut>& Shortcuts) = 0;
};

}  // namespace velvorin
