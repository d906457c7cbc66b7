#pragma once
// How shortcut texts are spelled: the platform's English text of a key combination
// ("Ctrl+Shift+S", "Del", "PgUp"), with the key names of a fixed table translated
// into the user's language. Every shortcut text of the menus goes through here.
#include <functional>
#include <memory>
#include <string>

#include <QKeySequence>

#include "platform/Container.h"
#include "platform/ui/Keys.h"
#include "services/interfaces/Localization.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"

namespace velvorin {

class TMenuService {
 public:
  using TInject = velvorin::TInject<ILocalization>;
  explicit TMenuService(std::shared_ptr<ILocalization> Localization);

  // The key names of the layout-dependent keys; those of the layout at start.
  const TKeyboardLayoutNames& KeyNames() const { return FKeyNames; }
  void SetKeyNames(TKeyboardLayoutNames Names) { FKeyNames = std::move(Names); }

  // "Ctrl+", "Shift+", "Alt+", "Cmd+" in this order, then the key's name.
  std::string PlatformShortCutToText(TShortCut ShortCut) const;
  // The platform text with its key names translated.
  std::string ShortCutToText(TShortCut ShortCut);
  // The key sequence Qt matches presses against; empty for 0 or a key Qt cannot name.
  QKeySequence ToKeySequence(TShortCut ShortCut) const;
  // The inverse of the platform text, for tables written by hand ("Ctrl+Shift+S",
  // "Ctrl+]", "F1"); 0 for a text it cannot read.
  static TShortCut TextToShortCut(const std::string& Text);

  // Each name of the key-name table found in Text (exact search, table order) is
  // replaced, ignoring letter case, by its translation.
  static std::string TranslateKeyNames(const std::string& Text,
                                       const std::function<std::string(const std::string&)>& Translate);

 private:
  std::shared_ptr<ILocalization> FLocalization;
  TKeyboardLayoutNames FKeyNames;
};

}  // namespace velvorin
