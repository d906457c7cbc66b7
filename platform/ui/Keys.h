#pragma once
// Windows virtual-key codes, as keyboard-shortcut files store keys, mapped to and
// from Qt keys; and the names the keyboard layout gives the layout-dependent keys
// (codes 186 to 255: punctuation and the letters some layouts put there).
#include <array>
#include <cstdint>
#include <string>

namespace velvorin {

constexpr uint16_t FirstLayoutKey = 186;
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
