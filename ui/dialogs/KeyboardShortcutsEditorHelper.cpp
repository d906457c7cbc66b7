/*
 * Supplies the names the shortcut editor shows for tools and misc actions, translated when a
 * localization service exists, and the checks ProcessKey runs on a pressed key and on the
 * resulting shortcut value. Names come from two tables indexed by the enums, and a value with no
 * table entry shows "---".
 */
#include "ui/dialogs/KeyboardShortcutsEditorHelper.h"

#include <array>

#include "platform/ui/Keys.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"

namespace velvorin {

namespace {

constexpr const char* NoName = "---";

// Indexed by TToolName; null for the tools that take no shortcut.
constexpr std::array<const char*, EnumCount<TToolName>()> ToolNames = {
    nullptr,           "Hand tool",         "Zoom tool",  "Brush tool",          nullptr,
    "Dropper tool",    "Rotate View tool",  "Move tool",  "Shape Selection tool", "Magic Wand tool",
    "Lasso tool",      "Crop tool",         "Paint Bucket tool", "Perspective Grid tool", "Shape tool",
    "Gradient tool",   "Text tool",         nullptr,      nullptr,               "Eraser tool",
    "Stamp tool"};

// Indexed by TKeyboardShortcutsCustom.
constexpr std::array<const char*, EnumCount<TKeyboardShortcutsCustom>()> CustomNames = {
    "Switch foreground and background colors",
    "Select layer content",
    "Delete selection content",
    "Increase brush size",
    "Decrease brush size",
    "Increase brush opacity",
    "Decrease brush opacity",
    "Center document",
    "Incrase brush grain",
    "Decrease brush grain",
    "Switch brush tool mode",
    "Reset document rotation",
    "Foreground color picker",
    "Background color picker",
    "Previous document",
    "Next document",
    "Document zoom in",
    "Document zoom out",
    "Document rotate CW",
    "Document rotate CCW",
    "Document rotate 90°",
    "Document rotate 180°",
    "Document rotate 270°",
    "Switch brush tool mirror painting"};

// The modifier bits a tool shortcut must not carry.
constexpr TShortCut Modifiers = ShortCutShift | ShortCutCtrl | ShortCutAlt | ShortCutCommand;

// Keys refused for every kind of shortcut, before any modifier is considered.
bool IsNeverAShortcut(uint16_t Key) {
  switch (Key) {
    case VK::Cancel:
    case VK::Backspace:
    case VK::Enter:
    case VK::Shift:
    case VK::Control:
    case VK::Alt:
    case VK::Pause:
    case VK::CapsLock:
    case VK::Space:
    case VK::Help:
    case 63:  // unassigned, yet never a shortcut
    case VK::LeftWin:
    case VK::RightWin:
    case VK::Application:
    case VK::Sleep:
    case VK::Backslash:
    case VK::RightBracket:
      return true;
    default:
      // Page Up to Insert: the paging, arrow and editing keys; then the left and right
      // Shift, Ctrl and Alt keys.
      return (Key >= VK::PageUp && Key <= VK::Insert) || (Key >= VK::LeftShift && Key <= VK::RightAlt);
  }
}

}  // namespace

TKeyboardShortcutsEditorHelper::TKeyboardShortcutsEditorHelper(std::shared_ptr<ILocalization> Localization)
    : FLocalization(std::move(Localization)) {}

// Without a localization service the English text is used as it stands.
std::string TKeyboardShortcutsEditorHelper::Translate(const char* Text) const {
  return FLocalization ? FLocalization->TranslateText(Text) : std::string(Text);
}

std::string TKeyboardShortcutsEditorHelper::GetToolName(TToolName Tool) {
  const auto index = static_cast<size_t>(Tool);
  // Out-of-range values and null table slots both give the placeholder, untranslated.
  if (index >= ToolNames.size() || !ToolNames[index]) return NoName;
  return Translate(ToolNames[index]);
}

std::string TKeyboardShortcutsEditorHelper::GetCustomName(TKeyboardShortcutsCustom Custom) {
  const auto index = static_cast<size_t>(Custom);
  return index < CustomNames.size() ? Translate(CustomNames[index]) : std::string(NoName);
}

// A value carrying Ctrl passes; without Ctrl the value must lie between F1 and F12.
bool TKeyboardShortcutsEditorHelper::IsValidMenuShortcut(TShortCut Shortcut) {
  return (Shortcut & ShortCutCtrl) != 0 || (Shortcut >= VK::F1 && Shortcut <= VK::F12);
}

bool TKeyboardShortcutsEditorHelper::IsValidToolShortcut(TShortCut Shortcut) {
  // Only a plain letter passes, 'A' (65) to 'Z' (90) with no modifier bits, so Shift+A fails.
  return (Shortcut & Modifiers) == 0 && Shortcut >= 'A' && Shortcut <= 'Z';
}

bool TKeyboardShortcutsEditorHelper::IsInvalidKey(uint16_t Key, bool AllowSpecialKeys) {
  if (IsNeverAShortcut(Key)) return true;
  // AllowSpecialKeys is true for misc shortcuts, and only then are Escape and Delete allowed.
  return !AllowSpecialKeys && (Key == VK::Escape || Key == VK::Delete);
}

}  // namespace velvorin
