/*
 * Holds the helpers that plug-in controls share: disposing of a widget later, and wiring a popup
 * menu to a widget's context-menu request.
 */
#include "pluginhost/dialogs/PluginControl.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace velvorin {

void DisposeWidget(QWidget* Widget) {
  if (!Widget) return;
  Widget->hide();
  Widget->setParent(nullptr);
  Widget->deleteLater();
}

void AttachPopupMenu(QWidget* Target, const std::shared_ptr<IPluginPopupMenu>& PopupMenu) {
  if (!Target) return;
  QPointer<QWidget> menu = PopupMenu ? PopupMenu->AsObject() : nullptr;
  Target->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
  // Earlier connections are dropped first, so attaching again replaces the old menu instead of
  // showing two. A null menu leaves the default policy in place.
  QObject::disconnect(Target, &QWidget::customContextMenuRequested, nullptr, nullptr);
  if (!menu) return;
  QObject::connect(Target, &QWidget::customContextMenuRequested, Target, [Target, menu](const QPoint& Pos) {
    if (auto* popup = qobject_cast<QMenu*>(menu.data())) popup->popup(Target->mapToGlobal(Pos));
  });
}

}  // namespace velvorin
