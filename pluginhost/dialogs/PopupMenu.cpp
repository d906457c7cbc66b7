/*
 * Implements the plug-in popup menu over a TQDLPopupMenu. An entry's index is its position in the
 * menu's action list, so separators take indices too. The popup handler runs from the menu's
 * aboutToShow signal. After Release, adding, counting and indexing throw EDlgMgrError.
 */
#include "pluginhost/dialogs/PopupMenu.h"

#include <stdexcept>

#include "ui/controls/MenuItem.h"

namespace velvorin {

TPluginPopupMenu::TPluginPopupMenu() : FPopupMenu(new TQDLPopupMenu()) {
  // The menu is the connection's context, so the connection goes away with the menu. Release also
  // clears the handler.
  QObject::connect(FPopupMenu.data(), &QMenu::aboutToShow, FPopupMenu.data(), [this] {
    if (FPopupHandler) FPopupHandler();
  });
}

TPluginPopupMenu::~TPluginPopupMenu() { Release(); }

TQDLPopupMenu* TPluginPopupMenu::Menu() const { return FPopupMenu.data(); }

QWidget* TPluginPopupMenu::AsObject() { return FPopupMenu.data(); }

void TPluginPopupMenu::Release() {
  DisposeWidget(FPopupMenu.data());
  FPopupMenu.clear();
  FPopupHandler = nullptr;
}

int32_t TPluginPopupMenu::AddEntry(const std::string& Value, TClickHandler Handler) {
  if (!FPopupMenu) throw EDlgMgrError("The control has been released");
  // A caption of exactly "-" makes a separator, and AddSeparator relies on this.
  if (Value == "-") {
    FPopupMenu->addSeparator();
  } else {
    auto* item = new TQDLMenuItem(QString::fromStdString(Value), FPopupMenu.data());
    // Each entry keeps its own handler, whatever entries lie before it.
    if (Handler) item->SetOnClick([Handler](TQDLMenuItem*) { Handler(); });
    FPopupMenu->addAction(item);
  }
  // The new item is last, so its index is the count minus one. For example, after two entries and
  // a separator, the next entry gets index 3.
  return GetCount() - 1;
}

int32_t TPluginPopupMenu::AddSeparator() { return AddEntry("-", nullptr); }

int32_t TPluginPopupMenu::GetCount() {
  if (!FPopupMenu) throw EDlgMgrError("The control has been released");
  return static_cast<int32_t>(FPopupMenu->actions().size());
}

QAction* TPluginPopupMenu::Entry(int32_t Index) {
  if (!FPopupMenu) throw EDlgMgrError("The control has been released");
  const auto actions = FPopupMenu->actions();
  // The index is checked against the current action list. An index out of range throws
  // std::out_of_range, which names the index.
  if (Index < 0 || Index >= actions.size())
    throw std::out_of_range("Menu index " + std::to_string(Index) + " out of range");
  return actions[Index];
}

bool TPluginPopupMenu::GetEnabled(int32_t Index) { return Entry(Index)->isEnabled(); }

void TPluginPopupMenu::SetEnabled(int32_t Index, bool Value) { Entry(Index)->setEnabled(Value); }

bool TPluginPopupMenu::GetVisible(int32_t Index) { return Entry(Index)->isVisible(); }

void TPluginPopupMenu::SetVisible(int32_t Index, bool Value) { Entry(Index)->setVisible(Value); }

void TPluginPopupMenu::SetPopupHandler(TClickHandler Handler) { FPopupHandler = std::move(Handler); }

}  // namespace velvorin
