/*
 * Paints a docked palette's content panel as a style-supplied fill with a one-pixel outline, each
 * falling back to a standard style color when the style gives none.
 */
#include "ui/controls/DockContentPanel.h"

#include <QPainter>

#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"

namespace velvorin {

TQDLDockContentPanel::TQDLDockContentPanel(QWidget* Parent) : QFrame(Parent) {
  InitializeFramework();
  // The one-pixel margins keep child widgets off the outline drawn in paintEvent.
  setContentsMargins(1, 1, 1, 1);
}

void TQDLDockContentPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(StyleElementColor("dockcontentpanelstyle.fill", GetStyleColor(StyleColor::WindowBackground))));
  painter.setPen(ToQColor(StyleElementColor("dockcontentpanelstyle.stroke", GetStyleColor(StyleColor::PanelBorder))));
  painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
}

}  // namespace velvorin
