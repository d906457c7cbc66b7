/*
 * Converts between Qt key codes and Windows virtual-key codes, names virtual keys for shortcut
 * texts, and reads an XKB keymap to name the layout-dependent codes FirstLayoutKey..LastLayoutKey.
 * Each mapping function first applies the range rules (letters and digits as ASCII, F1..F24,
 * keypad digits), then searches KeypadKeys, then FixedKeys, so where a virtual key appears in
 * several rows the earliest row wins. A TKeyboardLayoutNames starts with every slot holding its
 * decimal code. TKeyboardLayoutReader then overwrites each slot whose key the keymap types a
 * printable character on.
 */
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

// One row per Qt key; several Qt keys may share a virtual key, so reverse lookups return the first
// matching row.
struct TKeyEntry {
  int QtKey;
  uint16_t VirtualKey;
  const char* Name;
};

// Keys whose code does not depend on the layout. Names are those of shortcut texts.
constexpr TKeyEntry FixedKeys[] = {
    {Qt::Key_Backspace, VK::Backspace, "BkSp"},
    {Qt::Key_Tab, VK::Tab, "Tab"},
    {Qt::Key_Backtab, VK::Tab, "Tab"},
    {Qt::Key_Clear, VK::Clear, "Clear"},
    {Qt::Key_Return, VK::Enter, "Enter"},
    {Qt::Key_Enter, VK::Enter, "Enter"},
    {Qt::Key_Shift, VK::Shift, "Shift"},
    {Qt::Key_Control, VK::Control, "Ctrl"},
    {Qt::Key_Alt, VK::Alt, "Alt"},
    {Qt::Key_Pause, VK::Pause, "Pause"},
    {Qt::Key_CapsLock, VK::CapsLock, "Caps Lock"},
    {Qt::Key_Escape, VK::Escape, "Esc"},
    {Qt::Key_Space, VK::Space, "Space"},
    {Qt::Key_PageUp, VK::PageUp, "PgUp"},
    {Qt::Key_PageDown, VK::PageDown, "PgDn"},
    {Qt::Key_End, VK::End, "End"},
    {Qt::Key_Home, VK::Home, "Home"},
    {Qt::Key_Left, VK::Left, "Left"},
    {Qt::Key_Up, VK::Up, "Up"},
    {Qt::Key_Right, VK::Right, "Right"},
    {Qt::Key_Down, VK::Down, "Down"},
    {Qt::Key_Select, VK::Select, "Select"},
    {Qt::Key_Print, VK::Print, "Print"},
    {Qt::Key_Insert, VK::Insert, "Ins"},
    {Qt::Key_Delete, VK::Delete, "Del"},
    {Qt::Key_Help, VK::Help, "Help"},
    {Qt::Key_Meta, VK::LeftWin, "Left Win"},
    {Qt::Key_Menu, VK::Application, "Application"},
    {Qt::Key_Sleep, VK::Sleep, "Sleep"},
    {Qt::Key_NumLock, VK::NumLock, "Num Lock"},
    {Qt::Key_ScrollLock, VK::ScrollLock, "Scroll Lock"},
};

// The keypad's own codes, for keys pressed with the keypad modifier.
constexpr TKeyEntry KeypadKeys[] = {
    {Qt::Key_Asterisk, VK::Multiply, "Num *"}, {Qt::Key_Plus, VK::Add, "Num +"},
    {Qt::Key_Minus, VK::Subtract, "Num -"},    {Qt::Key_Period, VK::Decimal, "Num Del"},
    {Qt::Key_Slash, VK::Divide, "Num /"},
};

// Where the layout-dependent keys sit on a 105-key keyboard (XKB key names), as the
// US layout assigns the codes.
constexpr std::pair<uint16_t, const char*> LayoutKeyPositions[] = {
    {VK::Semicolon, "AC10"}, {VK::Equals, "AE12"},       {VK::Comma, "AB08"}, {VK::Minus, "AE11"},
    {VK::Period, "AB09"},    {VK::Slash, "AB10"},        {VK::Grave, "TLDE"}, {VK::LeftBracket, "AD11"},
    {VK::Backslash, "BKSL"}, {VK::RightBracket, "AD12"}, {VK::Quote, "AC11"}, {VK::LessGreater, "LSGT"},
};

// Dead keys type nothing alone; they are named by the accent they put on the next key.
char32_t DeadKeyCharacter(xkb_keysym_t Symbol) {
  // Any other symbol gives 0, and Fill then keeps the key's decimal name.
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

// Owns an XKB context created on construction. Value is null when creation fails, and both
// factories check it before use.
struct TXkbContext {
  xkb_context* Value = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  ~TXkbContext() {
    if (Value) xkb_context_unref(Value);
  }
};

// Owns a keymap that is assigned after construction; it stays null when no keymap could be
// compiled.
struct TXkbKeymap {
  xkb_keymap* Value = nullptr;
  ~TXkbKeymap() {
    if (Value) xkb_keymap_unref(Value);
  }
};

// The decimal text of a code as UTF-16, for example 192 becomes u"192"; each ASCII digit maps to
// one UTF-16 unit.
std::u16string DecimalName(uint16_t VirtualKey) {
  std::u16string text;
  for (char c : std::to_string(VirtualKey)) text.push_back(static_cast<char16_t>(c));
  return text;
}

// The characters of the layout-dependent keys on a US keyboard.
constexpr std::pair<char, uint16_t> UsPunctuation[] = {
    {';', VK::Semicolon},  {'=', VK::Equals},       {',', VK::Comma},  {'-', VK::Minus},
    {'.', VK::Period},     {'/', VK::Slash},        {'`', VK::Grave},  {'[', VK::LeftBracket},
    {'\\', VK::Backslash}, {']', VK::RightBracket}, {'\'', VK::Quote},
};

}  // namespace

struct TKeyboardLayoutReader {
  // A null keymap or state leaves every name decimal. Each position is read in the fresh state
  // with no modifiers. A dead key types no character, so its accent is used instead. Control
  // characters below 0x20 and DEL keep the decimal name. The character is upper-cased, so 'ü' is
  // stored as "Ü" while ';' stays ";".
  static void Fill(TKeyboardLayoutNames& Names, xkb_keymap* Keymap) {
    if (!Keymap) return;
    xkb_state* state = xkb_state_new(Keymap);
    if (!state) return;
    // Positions the keymap lacks give XKB_KEYCODE_INVALID and are skipped; the slot index is the
    // code minus FirstLayoutKey.
    for (const auto& [code, position] : LayoutKeyPositions) {
      const xkb_keycode_t key = xkb_keymap_key_by_name(Keymap, position);
      if (key == XKB_KEYCODE_INVALID) continue;
      char32_t c = xkb_state_key_get_utf32(state, key);
      if (c == 0) c = DeadKeyCharacter(xkb_state_key_get_one_sym(state, key));
      if (c < 0x20 || c == 0x7F) continue;
      const QString upper = QString::fromUcs4(&c, 1).toUpper();
      if (upper.size() > 0) Names.FNames[code - FirstLayoutKey] = upper.toStdU16String();
    }
    // Only the state is freed here; the keymap belongs to the caller's TXkbKeymap.
    xkb_state_unref(state);
  }
};

TKeyboardLayoutNames::TKeyboardLayoutNames() {
  // The slot index is the code minus FirstLayoutKey: 186 is slot 0 and 255 is slot 69.
  for (uint16_t code = FirstLayoutKey; code <= LastLayoutKey; ++code) FNames[code - FirstLayoutKey] = DecimalName(code);
}

// When the context or keymap cannot be made, the names stay decimal. Fields left zero in rules
// take XKB's defaults, and a null variant selects the layout's default variant.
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
  // The X server's keymap is tried only when a QGuiApplication runs on the xcb platform. A missing
  // connection or a negative device id leaves the keymap null for the fallback below.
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

// Codes outside the range give an empty string rather than a decimal name.
std::u16string TKeyboardLayoutNames::Name(uint16_t VirtualKey) const {
  if (VirtualKey < FirstLayoutKey || VirtualKey > LastLayoutKey) return {};
  return FNames[VirtualKey - FirstLayoutKey];
}

// With Keypad, Key_7 gives Numpad0 + 7 = 0x67 and keypad operators come from KeypadKeys. Any other
// key, keypad or not, falls through to the plain rules.
uint16_t VirtualKeyFromQtKey(int Key, bool Keypad) {
  if (Keypad) {
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return static_cast<uint16_t>(VK::Numpad0 + (Key - Qt::Key_0));
    for (const TKeyEntry& entry : KeypadKeys)
      if (entry.QtKey == Key) return entry.VirtualKey;
  }
  // Qt's codes for A..Z and 0..9 equal their ASCII codes, which are also the virtual keys, so they
  // pass through unchanged.
  if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9))
    return static_cast<uint16_t>(Key);
  // Key_F5 gives F1 + 4 = 0x74.
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24) return static_cast<uint16_t>(VK::F1 + (Key - Qt::Key_F1));
  for (const TKeyEntry& entry : FixedKeys)
    if (entry.QtKey == Key) return entry.VirtualKey;
  // Punctuation ends here as 0, because its virtual key depends on the layout.
  return 0;
}

// Keypad digits come back as plain Key_0..Key_9 and keypad operators as their plain Qt keys, so a
// round trip loses the keypad flag. Tab and Enter give Key_Tab and Key_Return, because those rows
// come first in FixedKeys.
int QtKeyFromVirtualKey(uint16_t VirtualKey) {
  if ((VirtualKey >= 'A' && VirtualKey <= 'Z') || (VirtualKey >= '0' && VirtualKey <= '9')) return VirtualKey;
  if (VirtualKey >= VK::F1 && VirtualKey <= VK::F24) return Qt::Key_F1 + (VirtualKey - VK::F1);
  if (VirtualKey >= VK::Numpad0 && VirtualKey <= VK::Numpad9) return Qt::Key_0 + (VirtualKey - VK::Numpad0);
  for (const TKeyEntry& entry : KeypadKeys)
    if (entry.VirtualKey == VirtualKey) return entry.QtKey;
  for (const TKeyEntry& entry : FixedKeys)
    if (entry.VirtualKey == VirtualKey) return entry.QtKey;
  return 0;
}

// Names follow the same order as the mappings: 0x74 gives "F" + (0x74 - 0x70 + 1) = "F5", and 0x63
// gives "Num 3".
std::string VirtualKeyName(uint16_t VirtualKey) {
  if ((VirtualKey >= 'A' && VirtualKey <= 'Z') || (VirtualKey >= '0' && VirtualKey <= '9'))
    return std::string(1, static_cast<char>(VirtualKey));
  if (VirtualKey >= VK::F1 && VirtualKey <= VK::F24) return "F" + std::to_string(VirtualKey - VK::F1 + 1);
  if (VirtualKey >= VK::Numpad0 && VirtualKey <= VK::Numpad9) return "Num " + std::to_string(VirtualKey - VK::Numpad0);
  for (const TKeyEntry& entry : KeypadKeys)
    if (entry.VirtualKey == VirtualKey) return entry.Name;
  for (const TKeyEntry& entry : FixedKeys)
    if (entry.VirtualKey == VirtualKey) return entry.Name;
  return {};
}

// A single character is looked up in UsPunctuation first, so "[" gives 219 before any other
// search. Otherwise the name is compared with VirtualKeyName for every code from 1 to 185, and the
// lowest matching code is returned, so "A" gives 65 and "Tab" gives 0x09. Each call may make up to
// 185 VirtualKeyName calls.
uint16_t VirtualKeyFromName(const std::string& Name) {
  if (Name.size() == 1)
    for (const auto& [character, code] : UsPunctuation)
      if (Name[0] == character) return code;
  for (uint16_t code = 1; code < FirstLayoutKey; ++code)
    if (VirtualKeyName(code) == Name) return code;
  return 0;
}

}  // namespace velvorin
