#pragma once
// The display names of the tools and misc actions the shortcut editor lists, and the
// rules a shortcut of each kind must follow.
#include <memory>

#include "platform/Container.h"
#include "services/interfaces/Localization.h"
#include "ui/dialogs/interfaces/KeyboardShortcutsEditor.h"

namespace velvorin {

class TKeyboardShortcutsEditorHelper : public IKeyboardShortcutsEditorHelper {
 public:
  using TInject = velvorin::TInject<ILocalization>;
  explicit TKeyboardShortcutsEditorHelper(std::shared_ptr<ILocalization> Localization);

  std::string GetToolName(TToolName Tool) override;
  std::string GetCustomName(TKeyboardShortcutsCustom Custom) override;
  bool IsValidMenuShortcut(TShortCut Shortcut) override;
  bool IsValidToolShortcut(TShortCut Shortcut) override;
  bool IsInvalidKey(uint16_t Key, bool AllowSpecialKeys) override;

 private:
  std::string Translate(const char* Text) const;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
