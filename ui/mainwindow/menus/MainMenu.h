#pragma once
// The main menu's fixed items, as one table: nine top-level branches with their
// items, sub-menus and separators, each under the component name shortcut ids are
// hashed from, and the menu command class its builder binds. BuildMainMenu creates
// them in a menu bar given by the main window; the branch builders bind and update
// them (MenuHelper.h).
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <span>
#include <string>

namespace velvorin {

class TQDLMenuItem;

enum class TMainMenuEntryKind : uint8_t { Item, SubMenu, Separator };

struct TMainMenuEntry {
  const char* Parent;  // the branch or sub-menu; null for a top-level branch
  const char* Name;
  const char* Text;
  TMainMenuEntryKind Kind = TMainMenuEntryKind::Item;
  const char* Command = nullptr;  // the menu command class bound to the item
  bool Hidden = false;            // hidden until its builder shows it
  bool Checkable = false;         // carries a check mark
};

// Every fixed item in menu order (a parent before its items).
std::span<const TMainMenuEntry> MainMenuEntries();
// The nine top-level branches in bar order.
std::span<const char* const> MainMenuBranches();
// The builder that owns an entry: the nearest of its ancestors (or itself) that is
// a branch or "MenuOpenRecent".
std::string MainMenuBuilderOf(const TMainMenuEntry& Entry);

// Pop-up menus of the main menu: they show each item's shortcut text from its
// "ShortCutText" property (the program's own key names) in place of Qt's.
class TMainMenuPopup : public QMenu {
  Q_OBJECT
 public:
  explicit TMainMenuPopup(QWidget* Parent);

 protected:
  void initStyleOption(QStyleOptionMenuItem* Option, const QAction* Action) const override;
};

// Fills an empty menu bar with the fixed items (untranslated texts; the main
// window's form set-up translates them with the window).
void BuildMainMenu(QMenuBar* MenuBar);

// The item of that component name anywhere in the menu bar; null when none.
TQDLMenuItem* FindMenuItem(const QObject* MenuBar, const QString& Name);
// The pop-up a sub-menu item opens, and the menu an item is placed in.
QMenu* SubMenuOf(const QAction* Item);
QMenu* ParentMenuOf(const QAction* Item);

// Places Item in Anchor's menu at Anchor's position plus Offset (at the end when past
// it): Offset 1 puts it right after Anchor.
void InsertAfter(QAction* Anchor, QAction* Item, int Offset = 1);
// Every QAction of the menu bar whose component name begins with Prefix (letter
// case ignored), in menu order within Menu.
QList<QAction*> ItemsWithPrefix(const QMenu* Menu, const QString& Prefix);

}  // namespace velvorin
