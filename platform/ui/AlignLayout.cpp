/*
 * A QLayout that docks children to the edges of its rectangle. Each entry in FItems pairs an item
 * with an alignment and margins. setGeometry first cuts MostRight items from the right edge, then
 * walks FItems in order: Top, Bottom, Left and Right items each take a strip from the space left
 * over, Client items fill what remains at their turn, and Contents items fill the whole area. The
 * layout owns its items until takeAt hands one out.
 */
#include "platform/ui/AlignLayout.h"

#include <QWidget>

namespace velvorin {

// No outer margin by default, so docked children reach the parent's edges.
TAlignLayout::TAlignLayout(QWidget* Parent) : QLayout(Parent) { setContentsMargins(0, 0, 0, 0); }

// Items still held are deleted here; an item taken with takeAt belongs to its caller instead.
TAlignLayout::~TAlignLayout() {
  for (auto& e : FItems) delete e.Item;
}

void TAlignLayout::AddWidget(QWidget* Widget, TAlign Align, QMargins Margins) {
  addChildWidget(Widget);
  // invalidate schedules a new layout pass so the child is placed.
  FItems.push_back({new QWidgetItem(Widget), Align, Margins});
  invalidate();
}

// Every entry for the widget is updated; an unknown widget changes nothing, yet still triggers a
// relayout.
void TAlignLayout::SetAlign(QWidget* Widget, TAlign Align, QMargins Margins) {
  for (auto& e : FItems)
    if (e.Item->widget() == Widget) {
      e.Align = Align;
      e.Margins = Margins;
    }
  invalidate();
}

// Items that arrive through QLayout::addItem get TAlign::None, which neither placement pass
// positions.
void TAlignLayout::addItem(QLayoutItem* Item) { FItems.push_back({Item, TAlign::None, {}}); }

QLayoutItem* TAlignLayout::itemAt(int Index) const {
  return Index >= 0 && Index < count() ? FItems[size_t(Index)].Item : nullptr;
}

QLayoutItem* TAlignLayout::takeAt(int Index) {
  if (Index < 0 || Index >= count()) return nullptr;
  QLayoutItem* item = FItems[size_t(Index)].Item;
  FItems.erase(FItems.begin() + Index);
  return item;
}

// Example in order: Top 100x20 gives width 100 and height 20; Left 30x50 makes width 130 and
// height 50; Client 200x80 then yields max(130, 200) by 50 + 80, that is 200x130.
QSize TAlignLayout::sizeHint() const {
  // Edge-docked children add up along their edge; the client area takes its hint.
  int width = 0, height = 0, clientW = 0, clientH = 0;
  for (const auto& e : FItems) {
    if (e.Item->isEmpty()) continue;
    const QSize hint = e.Item->sizeHint().grownBy(e.Margins);
    switch (e.Align) {
      case TAlign::Top:
      case TAlign::Bottom:
        height += hint.height();
        width = std::max(width, hint.width());
        break;
      case TAlign::Left:
      case TAlign::Right:
      case TAlign::MostRight:
        width += hint.width();
        height = std::max(height, hint.height());
        break;
      case TAlign::Client:
      case TAlign::Contents:
        clientW = std::max(clientW, hint.width());
        clientH = std::max(clientH, hint.height());
        break;
      case TAlign::None:
        break;
    }
  }
  return QSize(std::max(width, clientW), height + clientH).grownBy(contentsMargins());
}

// A zero minimum means the layout never holds its parent at a minimum size.
QSize TAlignLayout::minimumSize() const { return QSize(0, 0); }

void TAlignLayout::setGeometry(const QRect& Rect) {
  QLayout::setGeometry(Rect);
  const QRect whole = Rect.marginsRemoved(contentsMargins());
  QRect space = whole;
  // MostRight children take the right edge before every other alignment.
  for (const auto& e : FItems) {
    if (e.Align != TAlign::MostRight || e.Item->isEmpty()) continue;
    // The widget's current width is used, not its hint, so a docked widget keeps the width set on
    // it.
    const int w = e.Item->widget() ? e.Item->widget()->width() : e.Item->sizeHint().width();
    // QRect::right() is left + width − 1, hence the +1. With right 199, w 30 and right margin 5,
    // the item spans 165 to 194.
    QRect r(space.right() - w - e.Margins.right() + 1, space.top(), w, space.height());
    e.Item->setGeometry(r.marginsRemoved(QMargins(0, e.Margins.top(), 0, e.Margins.bottom())));
    // The next MostRight item, and every later alignment, works to the left of this one and its
    // left margin.
    space.setRight(r.left() - e.Margins.left() - 1);
  }
  // Items are handled in FItems order, so earlier edge items take the outer strips and later ones
  // stack inside them.
  for (const auto& e : FItems) {
    if (e.Item->isEmpty()) continue;
    QWidget* w = e.Item->widget();
    const int fixedW = w ? w->width() : e.Item->sizeHint().width();
    const int fixedH = w ? w->height() : e.Item->sizeHint().height();
    const QMargins& m = e.Margins;
    switch (e.Align) {
      case TAlign::Top: {
        e.Item->setGeometry(QRect(space.left() + m.left(), space.top() + m.top(),
                                  space.width() - m.left() - m.right(), fixedH));
        // The space shrinks by the item's height plus both vertical margins.
        space.setTop(space.top() + m.top() + fixedH + m.bottom());
        break;
      }
      case TAlign::Bottom: {
        e.Item->setGeometry(QRect(space.left() + m.left(), space.bottom() - m.bottom() - fixedH + 1,
                                  space.width() - m.left() - m.right(), fixedH));
        space.setBottom(space.bottom() - m.bottom() - fixedH - m.top());
        break;
      }
      case TAlign::Left: {
        e.Item->setGeometry(QRect(space.left() + m.left(), space.top() + m.top(), fixedW,
                                  space.height() - m.top() - m.bottom()));
        space.setLeft(space.left() + m.left() + fixedW + m.right());
        break;
      }
      case TAlign::Right: {
        e.Item->setGeometry(QRect(space.right() - m.right() - fixedW + 1, space.top() + m.top(),
                                  fixedW, space.height() - m.top() - m.bottom()));
        space.setRight(space.right() - m.right() - fixedW - m.left());
        break;
      }
      case TAlign::Client:
        // Client gets the space as shrunk by the items before it in FItems; edge items placed
        // after it are not subtracted.
        e.Item->setGeometry(space.marginsRemoved(m));
        break;
      case TAlign::Contents:
        // Contents ignores all docking and covers the whole area inside the layout's margins,
        // overlapping any docked items.
        e.Item->setGeometry(whole.marginsRemoved(m));
        break;
      case TAlign::MostRight:
      case TAlign::None:
        break;
    }
  }
}

}  // namespace velvorin
