/*
 * Tab widgets whose pages can show bold captions, with the tab bar painting the captions itself.
 * The control sets the bold flag on TQDLTabItem pages when tabs are inserted or the current tab
 * changes. The bar reads that flag back through its parent QTabWidget when it paints. Each tab is
 * sized for its bold caption, so the selection never shifts the other tabs. On north tabs that do
 * not fill the strip, the control also fills the area right of the last tab and frames it in
 * colours from the style resource.
 */
#include "ui/controls/TabControl.h"

#include <QPainter>
#include <algorithm>
#include <QStyleOptionTab>
#include <QStylePainter>

#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"

namespace velvorin {

TQDLTabItem::TQDLTabItem(QWidget* Parent) : QWidget(Parent) { InitializeFramework(); }

TQDLTabBar::TQDLTabBar(QWidget* Parent) : QTabBar(Parent) {
  setExpanding(false);
  setDrawBase(false);
}

bool TQDLTabBar::TabBold(int Index) const {
  auto* tabs = qobject_cast<QTabWidget*>(parentWidget());
  // Pages that are not TQDLTabItem, and a bar that is not inside a QTabWidget, always draw regular
  // text.
  auto* item = tabs ? qobject_cast<TQDLTabItem*>(tabs->widget(Index)) : nullptr;
  return item && item->Bold();
}

namespace {

bool IsVerticalShape(QTabBar::Shape Shape) {
  return Shape == QTabBar::RoundedWest || Shape == QTabBar::RoundedEast || Shape == QTabBar::TriangularWest ||
         Shape == QTabBar::TriangularEast;
}

}  // namespace

QSize TQDLTabBar::tabSizeHint(int Index) const {
  QSize size = QTabBar::tabSizeHint(Index);
  QFont bold = font();
  bold.setBold(true);
  // Room for the bold caption, so selecting a tab never moves the others.
  const int extra = QFontMetrics(bold).horizontalAdvance(tabText(Index)) - fontMetrics().horizontalAdvance(tabText(Index));
  if (IsVerticalShape(shape()))
    size.setHeight(size.height() + extra);
  else
    size.setWidth(size.width() + extra);
  return size;
}

void TQDLTabBar::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  for (int i = 0; i < count(); ++i) {
    QStyleOptionTab option;
    initStyleOption(&option, i);
    const QString text = option.text;
    // The style draws the tab shape with no text, and the caption is then drawn by hand in the
    // chosen weight and in the style's tab text colour.
    option.text.clear();
    painter.drawControl(QStyle::CE_TabBarTab, option);
    QFont font = this->font();
    font.setBold(TabBold(i));
    painter.setFont(font);
    // The palette's window text colour is the fallback used when the style element gives no
    // colour.
    painter.setPen(ToQColor(StyleElementColor("tabitemstyle.text", ToAlphaColor(palette().color(QPalette::WindowText)))));
    if (!IsVerticalShape(shape())) {
      // The caption stands centred in the room the close button leaves.
      QRect room = option.rect.adjusted(8, 3, -8, -2);
      if (const QWidget* button = tabButton(i, QTabBar::RightSide); button && button->isVisible())
        room.setRight(std::min(room.right(), button->geometry().left() - 4));
      painter.drawText(room, Qt::AlignCenter | Qt::TextSingleLine,
                       painter.fontMetrics().elidedText(text, elideMode(), room.width()));
      continue;
    }
    // Tabs standing on a side read along the side: bottom to top on the west side,
    // top to bottom on the east side.
    const QRect r = option.rect;
    const bool west = shape() == QTabBar::RoundedWest || shape() == QTabBar::TriangularWest;
    painter.save();
    painter.translate(r.center());
    painter.rotate(west ? -90 : 90);
    // After the rotation the tab's width and height swap, so the text rectangle is built with them
    // swapped and centred on the origin. Unlike horizontal captions, these captions are not
    // elided.
    const QRect turned(-r.height() / 2, -r.width() / 2, r.height(), r.width());
    painter.drawText(turned.adjusted(8, 2, -8, -2), Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
  }
}

TQDLTabControl::TQDLTabControl(QWidget* Parent) : QTabWidget(Parent) {
  InitializeFramework();
  // The custom bar is set in the constructor, before any tab is added.
  setTabBar(new TQDLTabBar(this));
  tabBar()->setExpanding(false);  // the strip right of the last tab shows the empty-area fill
  connect(this, &QTabWidget::currentChanged, this, [this] { UpdateBoldTabs(); });
}

void TQDLTabControl::SetSides(TSides Value) {
  if (Value == FSides) return;
  FSides = Value;
  auto side = [&](TSide S, const char* Name) {
    // For Value = SideTop | SideBottom this gives "border-top: 1px solid; border-left: none;
    // border-bottom: 1px solid; border-right: none;".
    return QStringLiteral("border-%1: %2;").arg(QLatin1String(Name)).arg(Value & S ? QStringLiteral("1px solid") : QStringLiteral("none"));
  };
  setStyleSheet(QStringLiteral("QTabWidget::pane { %1 %2 %3 %4 }")
                    .arg(side(SideTop, "top"), side(SideLeft, "left"), side(SideBottom, "bottom"), side(SideRight, "right")));
  update();
}

void TQDLTabControl::SetHighlightSelected(bool Value) {
  if (Value == FHighlightSelected) return;
  FHighlightSelected = Value;
  // This only repaints; the bold flags of the pages change the next time UpdateBoldTabs runs.
  update();
}

void TQDLTabControl::tabInserted(int Index) {
  QTabWidget::tabInserted(Index);
  // A new page gets its bold flag straight away, and a page inserted before the current one moves
  // the current index as well.
  UpdateBoldTabs();
}

void TQDLTabControl::UpdateBoldTabs() {
  for (int i = 0; i < count(); ++i)
    if (auto* item = qobject_cast<TQDLTabItem*>(widget(i))) item->SetBold(i == currentIndex() && FHighlightSelected);
  // The bar is repainted because the flags live on the pages, and the bar would not otherwise know
  // that they changed.
  tabBar()->update();
}

void TQDLTabControl::paintEvent(QPaintEvent* Event) {
  QTabWidget::paintEvent(Event);
  const TStyleResource* style = CurrentStyleResource();
  // The strip is painted only for north tabs that do not fill the strip, and only when the style
  // defines the fill colour.
  if (tabPosition() != QTabWidget::North || FullSize() || !style || !style->Has("tabcontrolstyle.emptytabarea.fill"))
    return;
  QPainter painter(this);
  // The strip is 2 pixels taller than the bar, capped at the widget's height, minus 1 for the
  // frame line; a 24-pixel bar gives h = 25.
  const int h = std::min(height(), tabBar()->height() + 2) - 1;
  const int w = width();
  painter.fillRect(QRect(tabBar()->geometry().right() + 1, 0, w, h), ToQColor(style->Color("tabcontrolstyle.emptytabarea.fill")));
  painter.setPen(QPen(ToQColor(style->Color("tabcontrolstyle.emptytabarea.stroke")), 1));
  // The stroke runs along the top edge across the whole width and down the right edge, both offset
  // half a pixel so that a 1-pixel pen covers whole pixels.
  painter.drawLine(QPointF(0.5, 0.5), QPointF(w - 0.5, 0.5));
  painter.drawLine(QPointF(w - 0.5, 0.5), QPointF(w - 0.5, h - 0.5));
}

}  // namespace velvorin
