/*
 * Shows a layer list that owns no layers: BuildItems asks the owner for a count, then for each
 * index's options and identifier, and UpdateItem asks for properties and thumbnails.
 * TLayerRowDelegate paints each row from the rectangles Geometry returns, and PartAt tests clicks
 * against the same rectangles. FUpdating is raised while items are built or updated, and while it
 * is raised OnChange and OnChangeExpanded stay silent. Thumbnails are fetched at once, or with
 * LazyPreviews only marked as owed and fetched by EnsurePreview when the row is painted.
 */
#include "ui/controls/LayerView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"
#include "ui/controls/DefaultPath.h"
#include "ui/controls/PresetPainting.h"
#include "ui/controls/ViewRows.h"

namespace velvorin {

namespace {

// The named style element's colour, or the given style colour when the style has none for that
// name.
QColor Element(const char* Name, int Fallback) { return ToQColor(StyleElementColor(Name, GetStyleColor(Fallback))); }

// Each row: the row fill a pixel short, the selection, the tag behind the eye, the
// eye (or the empty box of a hidden layer), a group's arrow, the thumbnail, the name
// and the lock of a protected layer.
class TLayerRowDelegate : public QStyledItemDelegate {
 public:
  explicit TLayerRowDelegate(TQDLLayerView* View) : QStyledItemDelegate(View), FView(View) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {1, FView->ItemHeight()}; }

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    auto* item = static_cast<TQDLLayerViewItem*>(FView->itemFromIndex(Index));
    if (!item) return;
    GuardFramework("TQDLLayerView", [&] {
      // A lazy view fetches an owed thumbnail here, before the row is drawn, so this paint already
      // shows it.
      FView->EnsurePreview(item);
      PaintRow(*Painter, Option, *item);
    });
  }

 private:
  void PaintRow(QPainter& P, const QStyleOptionViewItem& Option, const TQDLLayerViewItem& Item) const {
    // The row runs from x 0 across the whole viewport, since the view has no indentation; one
    // pixel short in height, it leaves a gap line between rows.
    QRect row(0, Option.rect.top(), FView->viewport()->width(), Option.rect.height() - 1);
    P.fillRect(row, Element("treeviewstyle.alternatingrowbackground", StyleColor::PanelBackground));
    if (Option.state & QStyle::State_Selected) P.fillRect(row, FView->palette().color(QPalette::Highlight));
    const TQDLLayerView::TRowGeometry g = FView->Geometry(Item, row);
    P.save();
    P.setRenderHint(QPainter::Antialiasing);
    if (FView->ShowCheckBoxes()) {
      // A colour tag of 0 paints nothing behind the eye.
      if (Item.Color() != 0) P.fillRect(g.Check, ToQColor(Item.Color()));
      const QPointF c = QRectF(g.Check).center();
      if (Item.IsChecked()) {
        PaintDefaultPathOutline(P, QRectF(c.x() - 6.5, c.y() - 4.5, 13, 9), TQDLPathSource::OpenEye,
                         StyleElementColor("layerviewcheckboxstyle.checkmark.fill", GetStyleColor(StyleColor::Foreground)));
      } else {
        const QRectF box(c.x() - 6.5, c.y() - 6.5, 13, 13);
        P.fillRect(box, Element("layerviewcheckboxstyle.background.fill", StyleColor::PanelBackground));
        P.setPen(Element("layerviewcheckboxstyle.background.stroke", StyleColor::PanelBorder));
        // The half-pixel inset puts the antialiased outline on pixel centres, so the 13 by 13 box
        // stays crisp.
        P.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
      }
    }
    const TAlphaColor ink = StyleElementColor("layerviewitemstyle.text", GetStyleColor(StyleColor::Foreground));
    if (!g.Expander.isEmpty()) {
      const QPointF c = QRectF(g.Expander).center();
      PaintDefaultPath(P, QRectF(c.x() - 4, c.y() - 4, 8, 8),
                       Item.isExpanded() ? TQDLPathSource::Collapse : TQDLPathSource::Expand, ink);
    }
    P.restore();
    if (!Item.Thumbnail().isNull()) PaintPreview(P, g.Preview, Item.Thumbnail());
    // Text of a disabled view takes RowInk's colour instead of the style's text colour.
    const QColor text = FView->isEnabled() ? ToQColor(ink) : RowInk(false);
    PaintCaption(P, g.Text, Item.text(0), Qt::AlignLeft | Qt::AlignVCenter, text);
    if (!g.Protected.isEmpty()) {
      P.save();
      P.setRenderHint(QPainter::Antialiasing);
      const QPointF c = QRectF(g.Protected).center();
      PaintDefaultPathOutline(P, QRectF(c.x() - 4.5, c.y() - 5.5, 9, 11), TQDLPathSource::Locked,
                       StyleElementColor("layerviewitemstyle.protectedglyph.fill", GetStyleColor(StyleColor::Foreground)));
      P.restore();
    }
  }

  TQDLLayerView* FView;
};

}  // namespace

int LayerViewItemHeight(TQDLLayerViewThumbnailSize Size) {
  switch (Size) {
    case TQDLLayerViewThumbnailSize::Small: return 20;
    case TQDLLayerViewThumbnailSize::Default: return 30;
    case TQDLLayerViewThumbnailSize::Big: return 40;
  }
  // Reached only for a value outside the three named sizes; it gives the default height.
  return 30;
}

// --- item ---

TQDLLayerViewItem::TQDLLayerViewItem(const TQDLLayerViewItemID& ID, TQDLLayerViewItemOptions Options)
    : QTreeWidgetItem(QTreeWidgetItem::UserType), ID(ID), FOptions(Options) {
  // A group opens and closes even before its members arrive.
  if (Options.Contains(TQDLLayerViewItemOption::Group)) setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

TQDLLayerView* TQDLLayerViewItem::View() const { return static_cast<TQDLLayerView*>(treeWidget()); }

void TQDLLayerViewItem::Repaint() const {
  if (TQDLLayerView* view = View()) view->viewport()->update();
}

void TQDLLayerViewItem::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Repaint();
}

void TQDLLayerViewItem::SetColor(TAlphaColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Repaint();
}

void TQDLLayerViewItem::SetIsProtected(bool Value) {
  if (Value == FProtected) return;
  FProtected = Value;
  Repaint();
  // This fires even when the owner set the value, and also during building or updating.
  if (TQDLLayerView* view = View()) view->Fire(view->OnChangeProtected, this);
}

void TQDLLayerViewItem::SetThumbnail(const QImage& Value) {
  if (Value.isNull()) return;
  // The image is deep-copied, so later changes to the caller's image do not reach the row.
  FThumbnail = Value.copy();
  Repaint();
}

// --- view ---

TQDLLayerView::TQDLLayerView(QWidget* Parent) : TQDLTreeView(Parent) {
  // Row height comes from the delegate's sizeHint, which reads ItemHeight, so the thumbnail size
  // alone sets the height of every row.
  setItemDelegate(new TLayerRowDelegate(this));
  setHeaderHidden(true);
  setColumnCount(1);
  // The rows draw their own eye, arrow and indent.
  setRootIsDecorated(false);
  setIndentation(0);
  setUniformRowHeights(true);
  setExpandsOnDoubleClick(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  const auto expanded = [this](QTreeWidgetItem* Item) {
    // Expanding and collapsing share one handler; it stays silent while FUpdating is raised, so
    // building and rebuilding do not report open groups.
    if (FUpdating == 0) Fire(OnChangeExpanded, static_cast<TQDLLayerViewItem*>(Item));
  };
  connect(this, &QTreeWidget::itemExpanded, this, expanded);
  connect(this, &QTreeWidget::itemCollapsed, this, expanded);
}

void TQDLLayerView::Fire(const std::function<void(TQDLLayerViewItem*)>& Event, TQDLLayerViewItem* Item) {
  // A missing handler or a null item fires nothing.
  if (Event && Item) GuardFramework("TQDLLayerView", [&] { Event(Item); });
}

void TQDLLayerView::SetShowCheckBoxes(bool Value) {
  if (Value == FShowCheckBoxes) return;
  FShowCheckBoxes = Value;
  viewport()->update();
}

void TQDLLayerView::SetThumbnailSize(TQDLLayerViewThumbnailSize Value) {
  if (Value == FThumbnailSize) return;
  FThumbnailSize = Value;
  // Uniform row heights are measured once, so the layout must be redone for the new height to take
  // effect.
  doItemsLayout();
  UpdateItems({TQDLLayerViewUpdateOption::Preview});
}

void TQDLLayerView::ClearItems() {
  TCountScope updating(FUpdating);
  clear();
}

void TQDLLayerView::BuildItems() {
  {
    TCountScope updating(FUpdating);
    clear();
    // Building always turns the eyes back on.
    if (!FShowCheckBoxes) SetShowCheckBoxes(true);
    const int n = OnGetItemsCount ? OnGetItemsCount() : 0;
    TQDLLayerViewItem* parent = nullptr;
    // Example: with three layers, index 2 plain, 1 a group and 0 marked Children, the rows are 2,
    // then 1 with 0 as its member. Any item without Children becomes a top-level row and the
    // parent of the members that follow it.
    for (int index = n - 1; index >= 0; --index) {
      TQDLLayerViewItemOptions options;
      TQDLLayerViewItemID id;
      if (OnCreateItem) OnCreateItem(index, options, id);
      auto* item = new TQDLLayerViewItem(id, options);
      if (!options.Contains(TQDLLayerViewItemOption::Children)) {
        addTopLevelItem(item);
        parent = item;
      } else if (parent) {
        parent->addChild(item);
      } else if (topLevelItemCount() > 0) {
        topLevelItem(topLevelItemCount() - 1)->addChild(item);
      } else {
        // A member before any group: it stands at the top level.
        addTopLevelItem(item);
      }
    }
  }
  // Runs after the scope ends; each UpdateItem raises FUpdating again for its own calls.
  UpdateItems({TQDLLayerViewUpdateOption::Properties, TQDLLayerViewUpdateOption::Preview});
}

void TQDLLayerView::RebuildItems() {
  const TQDLLayerViewItemID selected = GetSelectedID();
  // The scope spans the rebuild and the reselection, so setCurrentItem does not fire OnChange and
  // neither does the build.
  TCountScope updating(FUpdating);
  BuildItems();
  // Nothing is selected again when no row has the saved identifier any more, or when nothing was
  // selected before.
  if (TQDLLayerViewItem* again = GetItem(selected)) setCurrentItem(again);
}

void TQDLLayerView::SetLazyPreviews(bool Value) { FLazyPreviews = Value; }

void TQDLLayerView::UpdateItem(TQDLLayerViewItem* Item, TQDLLayerViewUpdateOptions Options) {
  if (!Item) return;
  GuardFramework("TQDLLayerView", [&] {
    TCountScope updating(FUpdating);
    if (Options.Contains(TQDLLayerViewUpdateOption::Properties) && OnUpdateItem) OnUpdateItem(Item);
    // The return leaves only the lambda: a request without Preview ends after the properties.
    if (!Options.Contains(TQDLLayerViewUpdateOption::Preview)) return;
    if (FLazyPreviews) {
      Item->FPreviewPending = true;
      // The repaint makes the delegate call EnsurePreview for the row when it is in sight.
      Item->Repaint();
    } else {
      AskPreview(Item);
    }
  });
}

void TQDLLayerView::AskPreview(TQDLLayerViewItem* Item) {
  // The flag is cleared even without a handler; a null answer keeps the stored thumbnail.
  Item->FPreviewPending = false;
  if (OnGetItemPreview) Item->SetThumbnail(OnGetItemPreview(Item));
}

void TQDLLayerView::EnsurePreview(TQDLLayerViewItem* Item) {
  if (!Item || !Item->FPreviewPending) return;
  GuardFramework("TQDLLayerView", [&] {
    TCountScope updating(FUpdating);
    // The flag is cleared before asking, so a null answer or a missing handler does not cause a
    // new request on every repaint.
    Item->FPreviewPending = false;
    if (!OnGetItemPreview) return;
    // Stored without a repaint: the row is being painted now.
    if (const QImage image = OnGetItemPreview(Item); !image.isNull()) Item->FThumbnail = image.copy();
  });
}

void TQDLLayerView::UpdateItem(const TQDLLayerViewItemID& ID, TQDLLayerViewUpdateOptions Options) {
  UpdateItem(GetItem(ID), Options);
}

void TQDLLayerView::UpdateItems(TQDLLayerViewUpdateOptions Options) {
  // A snapshot of the rows; the loop asks for every row's properties before any thumbnail, one
  // option at a time.
  const std::vector<TQDLLayerViewItem*> items = Items();
  for (const auto option : {TQDLLayerViewUpdateOption::Properties, TQDLLayerViewUpdateOption::Preview})
    if (Options.Contains(option))
      for (TQDLLayerViewItem* item : items) UpdateItem(item, {option});
  viewport()->update();
}

std::vector<TQDLLayerViewItem*> TQDLLayerView::Items() const {
  std::vector<TQDLLayerViewItem*> items;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = topLevelItem(i);
    items.push_back(static_cast<TQDLLayerViewItem*>(top));
    // Only two levels are read, matching the one level of nesting BuildItems creates.
    for (int c = 0; c < top->childCount(); ++c) items.push_back(static_cast<TQDLLayerViewItem*>(top->child(c)));
  }
  return items;
}

TQDLLayerViewItem* TQDLLayerView::GetItem(const TQDLLayerViewItemID& ID) const {
  for (TQDLLayerViewItem* item : Items())
    if (item->ID == ID) return item;
  return nullptr;
}

TQDLLayerViewItem* TQDLLayerView::GetSelectedItem() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  // With single selection the list has at most one entry.
  return selected.isEmpty() ? nullptr : static_cast<TQDLLayerViewItem*>(selected.first());
}

TQDLLayerViewItemID TQDLLayerView::GetSelectedID() const {
  const TQDLLayerViewItem* item = GetSelectedItem();
  // No selection gives the default identifier, Document -1 and Layer -1, for which Empty is true.
  return item ? item->ID : TQDLLayerViewItemID{};
}

void TQDLLayerView::SelectItem(const TQDLLayerViewItemID& ID) { SelectItem(GetItem(ID)); }

void TQDLLayerView::SelectItem(TQDLLayerViewItem* Item) {
  // Rows of another view and the row already selected are ignored, so OnChange does not fire twice
  // for the same row.
  if (!Item || Item->treeWidget() != this || Item->isSelected()) return;
  setCurrentItem(Item);
  // Not scrollToItem: that opens the item's group first.
  scrollTo(indexFromItem(Item));
}

void TQDLLayerView::scrollTo(const QModelIndex& Index, ScrollHint Hint) {
  // A member of a closed group stays hidden (the tree would open the group behind the
  // owner's back): its group comes into sight instead.
  const QModelIndex parent = Index.parent();
  // A closed group's member is never scrolled to directly; Qt's scrollTo would open its group, so
  // the group row is brought into sight instead.
  TQDLTreeView::scrollTo(parent.isValid() && !isExpanded(parent) ? parent : Index, Hint);
}

void TQDLLayerView::SelectionChanged() {
  // Selection changes during building, updating or rebuilding are not reported.
  if (FUpdating > 0 || !OnChange) return;
  GuardFramework("TQDLLayerView", [&] { OnChange(this); });
}

TQDLLayerView::TRowGeometry TQDLLayerView::Geometry(const TQDLLayerViewItem& Item, const QRect& Row) const {
  TRowGeometry g;
  g.Check = QRect(Row.left() + CheckLeft, Row.top(), CheckWidth, Row.height());
  // Members stand one eye's width further in, so a group's names line up above them.
  int x = Row.left() + CheckLeft + CheckWidth + 5 + (Item.Level() > 0 ? CheckWidth : 0);
  if (Item.Options().Contains(TQDLLayerViewItemOption::Group) && Item.Level() == 0) {
    g.Expander = QRect(x, Row.top(), ExpanderWidth, Row.height());
    x += ExpanderWidth;
  }
  // Continuing the example: a group's arrow takes x 28 to 41, so its preview starts at 45. The
  // preview is 28 high and 32 wide without a thumbnail, and a 64 by 32 thumbnail gives 56, the cap
  // of twice the height.
  const int height = std::max(Row.height() - 2, 1);
  int width = 32 * height / 28;
  if (!Item.Thumbnail().isNull()) width = std::max(1, Item.Thumbnail().width() * height / std::max(Item.Thumbnail().height(), 1));
  width = std::min(width, height * 2);
  g.Preview = QRect(x + 3, Row.top() + 1, width, height);
  const int right = Row.right() - 3;
  // The lock is a 16 by 16 square ending three pixels before the row's right edge and centred
  // vertically; the text stops three pixels short of it.
  if (Item.IsProtected()) g.Protected = QRect(right - 15, Row.top() + (Row.height() - 16) / 2, 16, 16);
  const int textRight = Item.IsProtected() ? g.Protected.left() - 3 : right;
  // Text starts 9 pixels after the preview; in the example the preview's right is 76, so the text
  // starts at 85. A narrow row gives it zero width rather than a negative one.
  g.Text = QRect(g.Preview.right() + 9, Row.top(), std::max(textRight - g.Preview.right() - 9, 0), Row.height());
  return g;
}

TQDLLayerViewPart TQDLLayerView::PartAt(QPoint Point) const {
  auto* item = static_cast<TQDLLayerViewItem*>(itemAt(Point));
  if (!item) return TQDLLayerViewPart::None;
  const QRect rect = visualItemRect(item);
  const TRowGeometry g = Geometry(*item, QRect(0, rect.top(), viewport()->width(), rect.height()));
  // Tested in this order; an empty Expander or Protected rectangle contains no point, and any spot
  // outside the other parts, margins included, counts as Text.
  if (FShowCheckBoxes && g.Check.contains(Point)) return TQDLLayerViewPart::Check;
  if (g.Expander.contains(Point)) return TQDLLayerViewPart::Expander;
  if (g.Protected.contains(Point)) return TQDLLayerViewPart::Protected;
  if (g.Preview.contains(Point)) return TQDLLayerViewPart::Preview;
  return TQDLLayerViewPart::Text;
}

void TQDLLayerView::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) {
    const QPoint at = Event->position().toPoint();
    auto* item = static_cast<TQDLLayerViewItem*>(itemAt(at));
    switch (PartAt(at)) {
      // PartAt gives None when there is no row, so item is set in each case below.
      case TQDLLayerViewPart::Check:
        // The eye toggles without choosing the row.
        item->SetChecked(!item->IsChecked());
        Fire(OnChangeCheck, item);
        return;
      case TQDLLayerViewPart::Expander:
        // This raises itemExpanded or itemCollapsed, so OnChangeExpanded fires outside building.
        item->setExpanded(!item->isExpanded());
        return;
      case TQDLLayerViewPart::Protected:
        // The lock does not toggle protection itself; it only reports the click, and the handler
        // may call SetIsProtected. Like the eye and the arrow, it does not select the row, since
        // the base handler is skipped.
        setFocus();
        Fire(OnChangeProtected, item);
        return;
      default:
        break;
    }
  }
  TQDLTreeView::mousePressEvent(Event);
}

void TQDLLayerView::mouseDoubleClickEvent(QMouseEvent* Event) {
  // A fast second click on the eye or the arrow is another toggle, not a double click.
  const TQDLLayerViewPart part = PartAt(Event->position().toPoint());
  // Only presses on the eye, the arrow or the lock are routed back to mousePressEvent; text,
  // preview and empty space keep the tree's double-click behaviour.
  if (Event->button() == Qt::LeftButton && part != TQDLLayerViewPart::Text && part != TQDLLayerViewPart::Preview &&
      part != TQDLLayerViewPart::None) {
    mousePressEvent(Event);
    return;
  }
  TQDLTreeView::mouseDoubleClickEvent(Event);
}

}  // namespace velvorin
