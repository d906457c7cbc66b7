#pragma once
// The keyboard-shortcut set, and the services that match key presses against it and
// write it into the main menu.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/ShiftState.h"
#include "services/interfaces/Messenger.h"

class QMenuBar;

namespace velvorin {

class TQDLMenuItem;

// Stored in files as one byte: 0, 1, 2.
enum class TKeyboardShortcutKind : uint8_t { Menu, Tool, Custom };
VELVORIN_ENUM_NAMES(TKeyboardShortcutKind, "Menu", "Tool", "Custom");

// The SuperFastHash of the target's name ("MenuFileOpen", "ToolBrush", "CustomSwapColors").
using TKeyboardShortcutId = uint32_t;

// A key combination: the virtual key code in bits 0..11, then Command ($1000), Shift
// ($2000), Ctrl ($4000) and Alt ($8000).
using TShortCut = uint16_t;
constexpr TShortCut ShortCutCommand = 0x1000;
constexpr TShortCut ShortCutShift = 0x2000;
constexpr TShortCut ShortCutCtrl = 0x4000;
constexpr TShortCut ShortCutAlt = 0x8000;
constexpr TShortCut ShortCutKeyMask = 0x0FFF;

struct TKeyboardShortcut {
  TKeyboardShortcutId Id = 0;
  TKeyboardShortcutKind Kind = TKeyboardShortcutKind::Menu;
  TShortCut Value = 0;
  friend bool operator==(const TKeyboardShortcut&, const TKeyboardShortcut&) = default;
};

class IKeyboardShortcuts {
 public:
  virtual ~IKeyboardShortcuts() = default;
  // Loads the user's shortcut file, or the default set when that fails.
  virtual void Initialize() = 0;
  // Writes the current set to the user's shortcut file.
  virtual void Release() = 0;
  // The index of the first shortcut with that key combination; -1 when none.
  virtual int32_t FindShortcut(TShortCut Value) = 0;
  // The index of the first shortcut for that target, whatever its kind; -1 when none.
  virtual int32_t FindShortcutById(TKeyboardShortcutId Id) = 0;
  // Throws std::out_of_range outside the set.
  virtual TKeyboardShortcut GetShortcut(int32_t Index) = 0;
  virtual std::vector<TKeyboardShortcut> GetShortcuts() = 0;
  virtual void SetShortcuts(const std::vector<TKeyboardShortcut>& Shortcuts) = 0;
};

// A Tool or Custom shortcut was pressed: ValueA is its kind, ValueB its target's id.
class TKeyboardShortcutPressed : public TPairMessage<TKeyboardShortcutKind, TKeyboardShortcutId> {
 public:
  using TPairMessage::TPairMessage;
};

class IKeyboardShortcutsHelper {
 public:
  virtual ~IKeyboardShortcutsHelper() = default;
  // The virtual key of a press: Key itself, else the key the layout names by KeyChar.
  virtual uint16_t GetKey(uint16_t Key, char16_t KeyChar, TShiftState Shift) = 0;
  virtual TShortCut GetShortcut(uint16_t Key, TShiftState Shift) = 0;
  virtual TKeyboardShortcutId GetShortcutId(const TQDLMenuItem* MenuItem) = 0;
  // The text menus and the shortcut editor show, in the user's language.
  virtual std::string ShortcutToText(TShortCut Shortcut) = 0;
  // Gives every item of the menu bar the shortcut the set holds for it.
  virtual void UpdateMenu(QMenuBar* MainMenu) = 0;
  virtual bool IsSupportedShortcut(TShortCut Shortcut) = 0;
};

class IKeyboardShortcutsProcessor {
 public:
  virtual ~IKeyboardShortcutsProcessor() = default;
  // Offered every key press of the main window first: true (and Key 0) when it was a
  // Tool or Custom shortcut, announced with TKeyboardShortcutPressed.
  virtual bool Process(uint16_t& Key, char16_t& KeyChar, TShiftState Shift) = 0;
};

}  // namespace velvorin
