/*
 * Turns the main menu bar into a tree. Each top-level menu becomes a root tagged 0, and
 * AddChildren recurses through the sub-menus, keeping only the items IsSelectableMenuItem accepts
 * and tagging each with the id from the supplied callback. GetValue reads back the tag of the
 * current tree entry.
 */
#include "ui/dialogs/presets/MenuSelectorFrame.h"

#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "ui/controls/MenuItem.h"
#include "ui/controls/TreeView.h"

namespace velvorin {

namespace {

// Data role under which each tree entry stores its shortcut id; GetValue reads it back.
constexpr int TagRole = Qt::UserRole + 1;

// Drops the mnemonic ampersands, so &File shows as File.
QString Shown(const QAction* Item) { return Item->text().remove(QLatin1Char('&')); }

QList<QAction*> SubItems(const QAction& Item) { return Item.menu() ? Item.menu()->actions() : QList<QAction*>{}; }

// A rejected item is skipped together with its whole sub-tree. Without a callback, every entry is
// tagged 0, the same as a top-level menu.
void AddChildren(QTreeWidgetItem* Parent, const QAction& Item, const TMenuSelectorFrame::TShortcutIdOf& IdOf) {
  for (QAction* action : SubItems(Item)) {
    const auto* child = qobject_cast<const TQDLMenuItem*>(action);
    if (!child || !IsSelectableMenuItem(*child)) continue;
    auto* entry = new QTreeWidgetItem(Parent, {Shown(child)});
    entry->setData(0, TagRole, IdOf ? uint32_t(IdOf(child)) : 0u);
    AddChildren(entry, *child, IdOf);
  }
}

}  // namespace

bool IsSelectableMenuItem(const TQDLMenuItem& Item) {
  const QList<QAction*> children = SubItems(Item);
  // A leaf counts only if its own mode is Dynamic. An item with sub-items ignores its own mode and
  // looks only one level down.
  if (children.isEmpty()) return Item.ShortCutMode() == TShortCutMode::Dynamic;
  for (QAction* action : children)
    if (const auto* child = qobject_cast<const TQDLMenuItem*>(action))
      if (child->ShortCutMode() == TShortCutMode::Dynamic) return true;
  return false;
}

TMenuSelectorFrame::TMenuSelectorFrame(const QMenuBar* MenuBar, TShortcutIdOf ShortcutIdOf, QWidget* Parent)
    : QWidget(Parent) {
  setObjectName(QStringLiteral("MenuSelectorFrame"));
  resize(320, 240);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FMenuView = new TQDLTreeView(this);
  FMenuView->setObjectName(QStringLiteral("MenuView"));
  FMenuView->setHeaderHidden(true);
  layout->addWidget(FMenuView);
  if (!MenuBar) return;
  for (QAction* action : MenuBar->actions()) {
    const auto* menu = qobject_cast<const TQDLMenuItem*>(action);
    if (!menu) continue;
    // Top-level menus are always listed.
    auto* entry = new QTreeWidgetItem(FMenuView, {Shown(menu)});
    entry->setData(0, TagRole, 0u);
    AddChildren(entry, *menu, ShortcutIdOf);
  }
  // Starting on the first menu keeps GetValue at 0 until the user picks an entry.
  if (FMenuView->topLevelItemCount() > 0) FMenuView->setCurrentItem(FMenuView->topLevelItem(0));
}

uint32_t TMenuSelectorFrame::GetValue() {
  const QTreeWidgetItem* item = FMenuView->currentItem();
  // No current entry, or a top-level one, gives 0.
  return item ? item->data(0, TagRole).toUInt() : 0u;
}

}  // namespace velvorin
