/*
 * Provides menu entries with a callback click handler, popup menus that ask a handler before
 * showing, and menu bars drawn inside the window.
 */
#include "ui/controls/MenuItem.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLMenuItem::TQDLMenuItem(const QString& Text, QObject* Parent) : QAction(Text, Parent) {
  InitializeFramework();
  connect(this, &QAction::triggered, this, [this] {
    // The !menu() test stops entries with a sub-menu from reporting on triggered; they report
    // through aboutToShow instead.
    if (FOnClick && !menu()) FOnClick(this);
  });
}

void TQDLMenuItem::SetOnClick(std::function<void(TQDLMenuItem*)> Handler) { FOnClick = std::move(Handler); }

void TQDLMenuItem::SetSubMenu(QMenu* SubMenu) {
  setMenu(SubMenu);
  if (SubMenu)
    connect(SubMenu, &QMenu::aboutToShow, this, [this] {
      // Fires each time the sub-menu is about to show, and only while the entry is enabled.
      if (FOnClick && isEnabled()) FOnClick(this);
    });
}

TQDLPopupMenu::TQDLPopupMenu(QWidget* Parent) : QMenu(Parent) { InitializeFramework(); }

bool TQDLPopupMenu::Popup(int X, int Y) {
  bool canPopup = true;
  // canPopup starts true, so without a handler the menu always shows.
  if (FOnCanPopup) FOnCanPopup(this, canPopup);
  if (!canPopup) return false;
  popup(QPoint(X, Y));
  return true;
}

TQDLMenuBar::TQDLMenuBar(QWidget* Parent) : QMenuBar(Parent) {
  InitializeFramework();
  setNativeMenuBar(false);
}

}  // namespace velvorin
