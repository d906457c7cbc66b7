#include "ui/controls/MenuItem.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLMenuItem::TQDLMenuItem(const QString& text, QObject* parent) : QAction(text, parent) {
  InitializeFramework();
  connect(this, &QAction::triggered, this, [this] {
    if (FOnClick && !menu()) FOnClick(this);
  });
}

void TQDLMenuItem::SetOnClick(std::function<void(TQDLMenuItem*)> handler) { FOnClick = std::move(handler); }

void TQDLMenuItem::SetSubMenu(QMenu* subMenu) {
  setMenu(subMenu);
  if (subMenu)
    connect(subMenu, &QMenu::aboutToShow, this, [this] {
      if (FOnClick && isEnabled()) FOnClick(this);
    });
}

TQDLPopupMenu::TQDLPopupMenu(QWidget* parent) : QMenu(parent) { InitializeFramework(); }

bool TQDLPopupMenu::Popup(int x, int y) {
  bool canPopup = true;
  if (FOnCanPopup) FOnCanPopup(this, canPopup);
  if (!canPopup) return false;
  popup(QPoint(x, y));
  return true;
}

TQDLMenuBar::TQDLMenuBar(QWidget* parent) : QMenuBar(parent) {
  InitializeFramework();
  setNativeMenuBar(false);
}

}  // namespace velvorin
