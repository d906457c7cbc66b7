#include "platform/ui/Keys.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <QGuiApplication>
#include <QString>
#include <cstdlib>
#include <memory>
#include <utility>

namespace velvorin {

namespace {

struct TKeyEntry {
  int QtKey;
  uint16_t VirtualKey;
  const char* Name;
};

// Keys whose code does not depend on the layout. Names are those of shortcut texts.
constexpr TKeyEntry FixedKeys[] = {
    {Qt::Key_Backspace, 0x08, "BkSp"},
    {Qt::Key_Tab, 0x09, "Tab"},
    {Qt::Key_Backtab, 0x09, "Tab"},
    {Qt::Key_Clear, 0x0C, "Clear"},
    {Qt::Key_Return, 0x0D, "Enter"},
    {Qt::Key_Enter, 0x0D, "Enter"},
    {Qt::Key_Shift, 0x10, "Shift"},
    {Qt::Key_Control, 0x11, "Ctrl"},
    {Qt::Key_Alt, 0x12, "Alt"},
    {Qt::Key_Pause, 0x13, "Pause"},
    {Qt::Key_CapsLock, 0x14, "Caps Lock"},
    {Qt::Key_Escape, 0x1B, "Esc"},
    {Qt::Key_Space, 0x20, "Space"},
    {Qt::Key_PageUp, 0x21, "PgUp"},
    {Qt::Key_PageDown, 0x22, "PgDn"},
    {Qt::Key_End, 0x23, "End"},
    {Qt::Key_Home, 0x24, "Home"},
    {Qt::Key_Left, 0x25, "Left"},
    {Qt::Key_Up, 0x26, "Up"},
    {Qt::Key_Right, 0x27, "Right"},
    {Qt::Key_Down, 0x28, "Down"},
    {Qt::Key_Select, 0x29, "Select"},
    {Qt::Key_Print, 0x2C, "Print"},
    {Qt::Key_Insert, 0x2D, "Ins"},
    {Qt::Key_Delete, 0x2E, "Del"},
    {Qt::Key_Help, 0x2F, "Help"},
    {Qt::Key_Meta, 0x5B, "Left Win"},
    {Qt::Key_Menu, 0x5D, "Application"},
    {Qt::Key_Sleep, 0x5F, "Sleep"},
    {Qt::Key_NumLock, 0x90, "Num Lock"},
    {Qt::Key_ScrollLock, 0x91, "Scroll Lock"},
};

// The keypad's own codes, for keys pressed with the keypad modifier.
constexpr TKeyEntry KeypadKeys[] = {
    {Qt::Key_Asterisk, 0x6A, "Num *"}, {Qt::Key_Plus, 0x6B, "Num +"},  {Qt::Key_Minus, 0x6D, "Num -"},
    {Qt::Key_Period, 0x6E, "Num Del"}, {Qt::Key_Slash, 0x6F, "Num /"},
};

// Where the layout-dependent keys sit on a 105-key keyboard (XKB key names), as the
// US layout assigns the codes.
constexpr std::pair<uint16_t, const char*> LayoutKeyPositions[] = {
    {186, "AC10"}, {187, "AE12"}, {188, "AB08"}, {189, "AE11"}, {190, "AB09"}, {191, "AB10"},
    {192, "TLDE"}, {219, "AD11"}, {220, "BKSL"}, {221, "AD12"}, {222, "AC11"}, {226, "LSGT"},
};

// Dead keys type nothing alone; they are named by the accent they put on the next key.
char32_t DeadKeyCharacter(xkb_keysym_t Symbol) {
  switch (Symbol) {
    case XKB_KEY_dead_grave:
      return U'`';
    case XKB_KEY_dead_acute:
      return U'\u00B4';
    case XKB_KEY_dead_circumflex:
      return U'^';
    case XKB_KEY_dead_tilde:
      return U'~';
    case XKB_KEY_dead_diaeresis:
      return U'\u00A8';
    case XKB_KEY_dead_cedilla:
      return U'\u00B8';
    case XKB_KEY_dead_abovering:
      return U'\u00B0';
    default:
      return 0;
  }
}

struct TXkbContext {
  xkb_context* Value = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  ~TXkbContext() {
    if (Value) xkb_context_unref(Value);
  }
};

struct TXkbKeymap {
  xkb_keymap* Value = nullptr;
  ~TXkbKeymap() {
    if (Value) xkb_keymap_unref(Value);
  }
};

std::u16string DecimalName(uint16_t VirtualKey) {
  std::u16string text;
  for (char c : std::to_string(VirtualKey)) text.push_back(static_cast<char16_t>(c));
  return text;
}

// The characters of the layout-dependent keys on a US keyboard.
constexpr std::pair<char, uint16_t> UsPunctuation[] = {
    {';', 186}, {'=', 187}, {',', 188},  {'-', 189}, {'.', 190},  {'/', 191},
    {'`', 192}, {'[', 219}, {'\\', 220}, {']', 221}, {'\'', 222},
};

}  // namespace

struct TKeyboardLayoutReader {
  static void Fill(TKeyboardLayoutNames& Names, xkb_keymap* Keymap) {
    if (!Keymap) return;
    xkb_state* state = xkb_state_new(Keymap);
    if (!state) return;
    for (const auto& [code, position] : LayoutKeyPositions) {
      const xkb_keycode_t key = xkb_keymap_key_by_name(Keymap, position);
      if (key == XKB_KEYCODE_INVALID) continue;
      char32_t c = xkb_state_key_get_utf32(state, key);
      if (c == 0) c = DeadKeyCharacter(xkb_state_key_get_one_sym(state, key));
      if (c < 0x20 || c == 0x7F) continue;
      const QString upper = QString::fromUcs4(&c, 1).toUpper();
      if (upper.size() > 0) Names.FNames[code - FirstLayoutKey] = upper.toStdU16String();
    }
    xkb_state_unref(state);
  }
};

TKeyboardLayoutNames::TKeyboardLayoutNames() {
  for (uint16_t code = FirstLayoutKey; code <= LastLayoutKey; ++code) FNames[code - FirstLayoutKey] = DecimalName(code);
}

TKeyboardLayoutNames TKeyboardLayoutNames::FromLayout(const std::string& Layout, const std::string& Variant) {
  TKeyboardLayoutNames names;
  TXkbContext context;
  if (!context.Value) return names;
  xkb_rule_names rules{};
  rules.layout = Layout.c_str();
  rules.variant = Variant.empty() ? nullptr : Variant.c_str();
  TXkbKeymap keymap;
  keymap.Value = xkb_keymap_new_from_names(context.Value, &rules, XKB_KEYMAP_COMPILE_NO_FLAGS);
  TKeyboardLayoutReader::Fill(names, keymap.Value);
  return names;
}

TKeyboardLayoutNames TKeyboardLayoutNames::FromSystem() {
  TKeyboardLayoutNames names;
  TXkbContext context;
  if (!context.Value) return names;
  TXkbKeymap keymap;
  if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
    xcb_connection_t* connection = x11->connection();
    const int32_t device = connection ? xkb_x11_get_core_keyboard_device_id(connection) : -1;
    if (device >= 0)
      keymap.Value = xkb_x11_keymap_new_from_device(context.Value, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
  }
  // Without an X server the XKB defaults name the layout (XKB_DEFAULT_LAYOUT and friends).
  if (!keymap.Value) keymap.Value = xkb_keymap_new_from_names(context.Value, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
  TKeyboardLayoutReader::Fill(names, keymap.Value);
  return names;
}

std::u16string TKeyboardLayoutNames::Name(uint16_t VirtualKey) const {
  if (VirtualKey < FirstLayoutKey || VirtualKey > LastLayoutKey) return {};
  return FNames[VirtualKey - FirstLayoutKey];
}

uint16_t VirtualKeyFromQtKey(int Key, bool Keypad) {
  if (Keypad) {
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return static_cast<uint16_t>(0x60 + (Key - Qt::Key_0));
    for (const TKeyEntry& entry : KeypadKeys)
      if (entry.QtKey == Key) return entry.VirtualKey;
  }
  if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9))
    return static_cast<uint16_t>(Key);
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24) return static_cast<uint16_t>(0x70 + (Key - Qt::Key_F1));
  for (const TKeyEntry& entry : FixedKeys)
    if (entry.QtKey == Key) return entry.VirtualKey;
  return 0;
}

int QtKeyFromVirtualKey(uint16_t VirtualKey) {
  if ((VirtualKey >= 'A' && VirtualKey <= 'Z') || (VirtualKey >= '0' && VirtualKey <= '9')) return VirtualKey;
  if (VirtualKey >= 0x70 && VirtualKey <= 0x87) return Qt::Key_F1 + (VirtualKey - 0x70);
  if (VirtualKey >= 0x60 && VirtualKey <= 0x69) return Qt::Key_0 + (VirtualKey - 0x60);
  for (const TKeyEntry& entry : KeypadKeys)
    if (entry.VirtualKey == VirtualKey) return entry.QtKey;
  for (const TKeyEntry& entry : FixedKeys)
    if (entry.VirtualKey == VirtualKey) return entry.QtKey;
  return 0;
}

std::string VirtualKeyName(uint16_t VirtualKey) {
  if ((VirtualKey >= 'A' && VirtualKey <= 'Z') || (VirtualKey >= '0' && VirtualKey <= '9'))
    return std::string(1, static_cast<char>(VirtualKey));
  if (VirtualKey >= 0x70 && VirtualKey <= 0x87) return "F" + std::to_string(VirtualKey - 0x70 + 1);
  if (VirtualKey >= 0x60 && VirtualKey <= 0x69) return "Num " + std::to_string(VirtualKey - 0x60);
  for (const TKeyEntry& entry : KeypadKeys)
    if (entry.VirtualKey == VirtualKey) return entry.Name;
  for (const TKeyEntry& entry : FixedKeys)
    if (entry.VirtualKey == VirtualKey) return entry.Name;
  return {};
}

uint16_t VirtualKeyFromName(const std::string& Name) {
  if (Name.size() == 1)
    for (const auto& [character, code] : UsPunctuation)
      if (Name[0] == character) return code;
  for (uint16_t code = 1; code < FirstLayoutKey; ++code)
    if (VirtualKeyName(code) == Name) return code;
  return 0;
}

}  // namespace velvorin
