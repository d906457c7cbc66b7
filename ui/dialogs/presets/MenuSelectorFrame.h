#pragma once
// The main window's menu as a tree, for choosing a command: every entry carries the
// shortcut identifier of its menu item (0 for a top-level menu). Only entries whose
// shortcut the user may change are offered. Built once; never refreshed.
#include <QWidget>
#include <functional>

#include "ui/dialogs/interfaces/PresetSelector.h"

class QMenuBar;

namespace velvorin {

class TQDLMenuItem;
class TQDLTreeView;

class TMenuSelectorFrame : public QWidget, public IMenuSelector {
  Q_OBJECT
 public:
  using TShortcutIdOf = std::function<uint32_t(const TQDLMenuItem* Item)>;
  // MenuBar may be null (no main window yet): the tree stays empty.
  TMenuSelectorFrame(const QMenuBar* MenuBar, TShortcutIdOf ShortcutIdOf, QWidget* Parent = nullptr);

  uint32_t GetValue() override;
  TQDLTreeView* MenuView() const { return FMenuView; }

 private:
  TQDLTreeView* FMenuView;
};

// An entry is offered when its shortcut may change, or, with sub-items, when one of
// its direct sub-items' shortcuts may.
bool IsSelectableMenuItem(const TQDLMenuItem& Item);

}  // namespace velvorin
