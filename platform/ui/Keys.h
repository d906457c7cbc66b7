#pragma once
// Windows virtual-key codes, as keyboard-shortcut files store keys, mapped to and
// from Qt keys; and the names the keyboard layout gives the layout-dependent keys
// (codes 186 to 255: punctuation and the letters some layouts put there).
#include <array>
#include <cstdint>
#include <string>

namespace velvorin {

// The virtual-key codes the program names. Letters and digits are their upper-case
// ASCII codes ('A' is 65, '0' is 48); the keypad's digits follow Numpad0, the function
// keys F1 (F1 + 11 is F12, up to F24).
namespace VK {
inline constexpr uint16_t Cancel = 0x03, Backspace = 0x08, Tab = 0x09, Clear = 0x0C, Enter = 0x0D;
inline constexpr uint16_t Shift = 0x10, Control = 0x11, Alt = 0x12, Pause = 0x13, CapsLock = 0x14;
inline constexpr uint16_t Escape = 0x1B, Space = 0x20;
inline constexpr uint16_t PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24;
inline constexpr uint16_t Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
inline constexpr uint16_t Select = 0x29, Print = 0x2C, Insert = 0x2D, Delete = 0x2E, Help = 0x2F;
inline constexpr uint16_t LeftWin = 0x5B, RightWin = 0x5C, Application = 0x5D, Sleep = 0x5F;
inline constexpr uint16_t Numpad0 = 0x60, Numpad2 = 0x62, Numpad4 = 0x64, Numpad6 = 0x66, Numpad8 = 0x68,
                          Numpad9 = 0x69;
inline constexpr uint16_t Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F;
inline constexpr uint16_t F1 = 0x70, F5 = 0x74, F12 = 0x7B, F24 = 0x87;
inline constexpr uint16_t NumLock = 0x90, ScrollLock = 0x91;
inline constexpr uint16_t LeftShift = 0xA0, RightAlt = 0xA5;
// The layout-dependent keys, by what a US keyboard types on them.
inline constexpr uint16_t Semicolon = 0xBA, Equals = 0xBB, Comma = 0xBC, Minus = 0xBD, Period = 0xBE, Slash = 0xBF,
                          Grave = 0xC0, LeftBracket = 0xDB, Backslash = 0xDC, RightBracket = 0xDD, Quote = 0xDE,
                          LessGreater = 0xE2;
}  // namespace VK

constexpr uint16_t FirstLayoutKey = VK::Semicolon;
constexpr uint16_t LastLayoutKey = 255;

// The virtual key of a Qt key (with Keypad the keypad's codes); 0 for keys whose code
// depends on the layout (punctuation) and for keys without one.
uint16_t VirtualKeyFromQtKey(int Key, bool Keypad = false);
// The Qt key of a virtual key outside 186..255; 0 when none.
int QtKeyFromVirtualKey(uint16_t VirtualKey);
// The English name of a virtual key as shortcut texts spell it ("Ctrl+" aside):
// "BkSp", "PgUp", "F5", "A"; empty for the layout-dependent keys and unknown codes.
std::string VirtualKeyName(uint16_t VirtualKey);
// The inverse, for tables written by hand: a name VirtualKeyName gives, or a
// punctuation character as a US keyboard types it ("[" is 219); 0 when unknown.
uint16_t VirtualKeyFromName(const std::string& Name);

// The layout's names of the keys 186..255: the character the key types without
// modifiers, in capitals ("Ö" for code 192 on a German keyboard), or the decimal
// code for a key the layout does not have.
class TKeyboardLayoutNames {
 public:
  // The layout in use: the X server's keymap on the xcb platform, else the XKB
  // default (XKB_DEFAULT_LAYOUT, "us" when unset).
  static TKeyboardLayoutNames FromSystem();
  // An XKB layout by name ("de", "fr"); every key named by its code when the layout
  // is unknown.
  static TKeyboardLayoutNames FromLayout(const std::string& Layout, const std::string& Variant = {});

  // Empty outside 186..255.
  std::u16string Name(uint16_t VirtualKey) const;

 private:
  TKeyboardLayoutNames();
  std::array<std::u16string, LastLayoutKey - FirstLayoutKey + 1> FNames;
  friend struct TKeyboardLayoutReader;
};

}  // namespace velvorin
