#include "ui/dialogs/KeyboardShortcutsEditorHelper.h"

#include <array>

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

constexpr uint16_t KeyF1 = 112, KeyF12 = 123, KeyA = 65, KeyZ = 90, KeyEscape = 27, KeyDelete = 46;
constexpr TShortCut Modifiers = ShortCutShift | ShortCutCtrl | ShortCutAlt | ShortCutCommand;

bool IsNeverAShortcut(uint16_t Key) {
  switch (Key) {
    case 3:                        // Cancel
    case 8:                        // Backspace
    case 13:                       // Enter
    case 16: case 17: case 18:     // Shift, Ctrl, Alt
    case 19: case 20:              // Pause, Caps Lock
    case 32:                       // Space
    case 47:                       // Help
    case 63:
    case 91: case 92: case 93:     // the Windows keys and the application key
    case 95:                       // Sleep
    case 220: case 221:
      return true;
    default:
      // Page Up to Insert: the paging, arrow and editing keys; then the left and right
      // Shift, Ctrl and Alt keys.
      return (Key >= 33 && Key <= 45) || (Key >= 160 && Key <= 165);
  }
}

}  // namespace

TKeyboardShortcutsEditorHelper::TKeyboardShortcutsEditorHelper(std::shared_ptr<ILocalization> Localization)
    : FLocalization(std::move(Localization)) {}

std::string TKeyboardShortcutsEditorHelper::Translate(const char* Text) const {
  return FLocalization ? FLocalization->TranslateText(Text) : std::string(Text);
}

std::string TKeyboardShortcutsEditorHelper::GetToolName(TToolName Tool) {
  const auto index = static_cast<size_t>(Tool);
  if (index >= ToolNames.size() || !ToolNames[index]) return NoName;
  return Translate(ToolNames[index]);
}

std::string TKeyboardShortcutsEditorHelper::GetCustomName(TKeyboardShortcutsCustom Custom) {
  const auto index = static_cast<size_t>(Custom);
  return index < CustomNames.size() ? Translate(CustomNames[index]) : std::string(NoName);
}

bool TKeyboardShortcutsEditorHelper::IsValidMenuShortcut(TShortCut Shortcut) {
  return (Shortcut & ShortCutCtrl) != 0 || (Shortcut >= KeyF1 && Shortcut <= KeyF12);
}

bool TKeyboardShortcutsEditorHelper::IsValidToolShortcut(TShortCut Shortcut) {
  return (Shortcut & Modifiers) == 0 && Shortcut >= KeyA && Shortcut <= KeyZ;
}

bool TKeyboardShortcutsEditorHelper::IsInvalidKey(uint16_t Key, bool AllowSpecialKeys) {
  if (IsNeverAShortcut(Key)) return true;
  return !AllowSpecialKeys && (Key == KeyEscape || Key == KeyDelete);
}

}  // namespace velvorin
