/*
 * Spells shortcut values as text and converts between shortcut values, text and Qt key sequences.
 * Key names come from the platform's virtual-key names, then from the keyboard-layout names read
 * once at construction, and the English words of the key-name table are translated through
 * ILocalization. TextToShortCut works on the untranslated platform spelling only.
 */
#include "ui/mainwindow/shortcuts/MenuService.h"

#include <QString>
#include <array>

namespace velvorin {

namespace {

// Searched in this order: "Num Lock" is replaced as a whole before "Num" is looked
// at, while "Left" comes before "Left Win".
constexpr std::array<const char*, 42> KeyNameTable = {
    "BkSp",        "Tab",      "Esc",         "Enter",     "PgUp",        "PgDn",         "End",
    "Del",         "Home",     "Left",        "Up",        "Right",       "Down",         "Num Lock",
    "Paragraph",   "Shift+",   "Ctrl+",       "Alt+",      "Cmd+",        "Left Win",     "Right Win",
    "Application", "Clear",    "Scroll Lock", "Break",     "Left Shift",  "Right Shift",  "Left Ctrl",
    "Right Ctrl",  "Left Alt", "Right Alt",   "Caps Lock", "Oem \\",      "Space",        "Next",
    "Back",        "Ins",      "Pause",       "Camera",    "BrowserBack", "HardwareBack", "Num"};

}  // namespace

TMenuService::TMenuService(std::shared_ptr<ILocalization> Localization)
    : FLocalization(std::move(Localization)), FKeyNames(TKeyboardLayoutNames::FromSystem()) {}

std::string TMenuService::PlatformShortCutToText(TShortCut ShortCut) const {
  std::string text;
  if (ShortCut & ShortCutCtrl) text += "Ctrl+";
  if (ShortCut & ShortCutShift) text += "Shift+";
  if (ShortCut & ShortCutAlt) text += "Alt+";
  if (ShortCut & ShortCutCommand) text += "Cmd+";
  const uint16_t key = ShortCut & ShortCutKeyMask;
  std::string name = VirtualKeyName(key);
  if (name.empty() && key >= FirstLayoutKey && key <= LastLayoutKey)
    name = QString::fromStdU16String(FKeyNames.Name(key)).toStdString();
  // A key with neither a virtual-key name nor a layout name is shown by its number, for example
  // "#200".
  if (name.empty()) name = "#" + std::to_string(key);
  return text + name;
}

std::string TMenuService::ShortCutToText(TShortCut ShortCut) {
  return TranslateKeyNames(PlatformShortCutToText(ShortCut), [this](const std::string& Name) {
    // Without a localization service the English names are kept.
    return FLocalization ? FLocalization->TranslateText(Name) : Name;
  });
}

std::string TMenuService::TranslateKeyNames(const std::string& Text,
                                            const std::function<std::string(const std::string&)>& Translate) {
  QString result = QString::fromStdString(Text);
  for (const char* name : KeyNameTable) {
    const QString key = QString::fromLatin1(name);
    // The case-sensitive check decides whether a name is there; the replacement itself then
    // ignores case.
    if (!result.contains(key, Qt::CaseSensitive)) continue;
    result.replace(key, QString::fromStdString(Translate(name)), Qt::CaseInsensitive);
  }
  return result.toStdString();
}

TShortCut TMenuService::TextToShortCut(const std::string& Text) {
  TShortCut modifiers = 0;
  std::string rest = Text;
  // Modifiers in any order.
  for (bool found = true; found;) {
    found = false;
    for (const auto& [prefix, bit] : {std::pair<std::string, TShortCut>{"Ctrl+", ShortCutCtrl},
                                      {"Shift+", ShortCutShift},
                                      {"Alt+", ShortCutAlt},
                                      {"Cmd+", ShortCutCommand}}) {
      // A prefix is stripped only when something follows it, so "Ctrl++" becomes Ctrl with the key
      // "+", while a lone "Ctrl+" is left for the key lookup.
      if (rest.size() > prefix.size() && rest.compare(0, prefix.size(), prefix) == 0) {
        modifiers |= bit;
        rest.erase(0, prefix.size());
        found = true;
      }
    }
  }
  const uint16_t key = VirtualKeyFromName(rest);
  // An unknown key name gives 0 and drops any modifiers already read.
  return key ? static_cast<TShortCut>(modifiers | key) : 0;
}

QKeySequence TMenuService::ToKeySequence(TShortCut ShortCut) const {
  const uint16_t key = ShortCut & ShortCutKeyMask;
  // Keys Qt names directly are used as they are; the layout's names are a fallback for the rest of
  // the layout range.
  int qtKey = QtKeyFromVirtualKey(key);
  if (qtKey == 0 && key >= FirstLayoutKey && key <= LastLayoutKey) {
    const std::u16string name = FKeyNames.Name(key);
    // A key the layout names by one character is pressed as that character.
    if (name.size() == 1) qtKey = QChar(name[0]).toUpper().unicode();
  }
  if (qtKey == 0) return {};
  int modifiers = 0;
  if (ShortCut & ShortCutCtrl) modifiers |= Qt::CTRL;
  if (ShortCut & ShortCutShift) modifiers |= Qt::SHIFT;
  if (ShortCut & ShortCutAlt) modifiers |= Qt::ALT;
  if (ShortCut & ShortCutCommand) modifiers |= Qt::META;
  // The Command flag maps to Qt::META, matching ShiftStateFromModifiers in the other direction.
  return QKeySequence(qtKey | modifiers);
}

}  // namespace velvorin
