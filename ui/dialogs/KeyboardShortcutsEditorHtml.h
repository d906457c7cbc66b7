#pragma once
// The keyboard shortcuts as one HTML page, grouped as the shortcut editor shows them:
// the main menu's commands under their menus and sub-menus, the tools, the misc
// actions. The page is declared UTF-8 and every text placed in it is escaped, the
// ampersand included, so any text (a translation, a shortcut such as "Ctrl+&") gives
// a page a strict reader accepts.
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "services/interfaces/Localization.h"
#include "ui/dialogs/interfaces/KeyboardShortcutsEditor.h"

#include <QList>

class QAction;

namespace velvorin {

class TQDLMenuItem;

// A menu text without its accelerator marks: "&File" gives "File", "A && B" gives
// "A & B".
std::string StripAccelerators(const std::string& Text);
// The text with the characters HTML gives a meaning to written as entities.
std::string EscapeHtml(const std::string& Text);
// The control-set menu items among a menu item's (or the bar's) entries, in order.
std::vector<const TQDLMenuItem*> MenuItemsOf(const QList<QAction*>& Actions);
// Whether the item runs a menu command (its shortcut comes from the set).
bool IsCommandItem(const TQDLMenuItem* Item);

class TKeyboardShortcutsEditorHtml : public IKeyboardShortcutsEditorHtml {
 public:
  using TInject = velvorin::TInject<ILocalization, IKeyboardShortcutsHelper, IKeyboardShortcutsEditorHelper>;
  TKeyboardShortcutsEditorHtml(std::shared_ptr<ILocalization> Localization,
                               std::shared_ptr<IKeyboardShortcutsHelper> ShortcutsHelper,
                               std::shared_ptr<IKeyboardShortcutsEditorHelper> EditorHelper);

  std::string Generate(const QMenuBar* Menu, const std::vector<TKeyboardShortcut>& Shortcuts) override;

 private:
  void Line(int Tabs, const std::string& Text);
  void WriteHead(const std::string& Title);
  void WriteSectionHeading(const std::string& Title, const std::string& Column1, const std::string& Column2);
  void WriteMenus(const QMenuBar* Menu);
  void WriteMenuTitleRow(const std::string& Name);
  void WriteSubMenuTitleRow(const std::string& Name);
  void WriteCommandRow(const std::string& Name, const std::string& Shortcut, bool InSubMenu);
  void WriteFoot();
  // The escaped text of the set's shortcut for the target; "&nbsp;" for none.
  std::string ShortcutCell(TKeyboardShortcutId Id, TKeyboardShortcutKind Kind) const;
  std::string Translate(const char* Text) const;

  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IKeyboardShortcutsHelper> FShortcutsHelper;
  std::shared_ptr<IKeyboardShortcutsEditorHelper> FEditorHelper;
  std::string FData;
  const std::vector<TKeyboardShortcut>* FShortcuts = nullptr;
};

}  // namespace velvorin
