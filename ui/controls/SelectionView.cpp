/*
 * Shows a single-column, single-selection list whose rows come from owner callbacks for the count,
 * each row's ID, its properties and its thumbnail. A custom delegate paints each row with a fill,
 * the selection highlight, the thumbnail and the caption. A counted FUpdating scope keeps OnChange
 * quiet while rows are cleared or rebuilt, and RebuildItems restores the selection by ID.
 */
#include "ui/controls/SelectionView.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"
#include "ui/controls/PresetPainting.h"
#include "ui/controls/ViewRows.h"

namespace velvorin {

namespace {

TAlphaColor TreeRowFill() {
  // Black at alpha 32 until the style names its row background.
  return StyleElementColor("treeviewstyle.alternatingrowbackground", 0x20000000);
}

// The thumbnail's place: margins 3, 1, 8, 1 at the row's left, as wide as the picture.
QRect PreviewRect(const QRect& Row, const QImage& Thumbnail) {
  // The thumbnail gets the row height minus 2 and is narrowed in proportion when it is taller than
  // that. For example, a 64x48 thumbnail in a 27-pixel space is 36 wide. A missing thumbnail still
  // reserves 32 pixels.
  const int height = Row.height() - 2;
  int width = Thumbnail.isNull() ? 32 : Thumbnail.width();
  if (!Thumbnail.isNull() && Thumbnail.height() > height)
    width = std::max(1, Thumbnail.width() * height / Thumbnail.height());
  return QRect(Row.left() + 3, Row.top() + 1, width, height);
}

class TSelectionRowDelegate : public QStyledItemDelegate {
 public:
  explicit TSelectionRowDelegate(TQDLSelectionView* View) : QStyledItemDelegate(View), FView(View) {}

  // The width is nominal; only the height from the view matters.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {1, FView->ItemHeight()}; }

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    // Rows are looked up among top-level items by index, and a missing item paints nothing.
    const auto* item = static_cast<const TQDLSelectionViewItem*>(FView->Item(Index.row()));
    if (!item) return;
    GuardFramework("TQDLSelectionView", [&] {
      QRect row = Option.rect;
      // The row starts at x = 0 so the fill spans the full width. Its height loses 1 pixel,
      // leaving a gap between rows.
      row.setLeft(0);
      row.setHeight(row.height() - 1);
      Painter->fillRect(row, ToQColor(TreeRowFill()));
      if (Option.state & QStyle::State_Selected) Painter->fillRect(row, FView->palette().color(QPalette::Highlight));
      const QRect preview = PreviewRect(row, item->Thumbnail());
      PaintPreview(*Painter, preview, item->Thumbnail());
      const QColor ink = RowInk(FView->isEnabled());
      // The caption starts 9 past the thumbnail's inclusive right edge, an 8-pixel gap, and stops
      // 3 pixels before the row's end.
      PaintCaption(*Painter, row.adjusted(preview.right() + 9 - row.left(), 0, -3, 0), item->text(0),
                   Qt::AlignLeft | Qt::AlignVCenter, ink);
    });
  }

 private:
  TQDLSelectionView* FView;
};

}  // namespace

int SelectionViewItemHeight(TQDLSelectionViewThumbnailSize Size) {
  switch (Size) {
    case TQDLSelectionViewThumbnailSize::Small: return 20;
    case TQDLSelectionViewThumbnailSize::Default: return 30;
    case TQDLSelectionViewThumbnailSize::Big: return 40;
  }
  // Any other value gets the default height.
  return 30;
}

TQDLSelectionViewItem::TQDLSelectionViewItem(const TQDLSelectionViewItemID& ID)
    : QTreeWidgetItem(QTreeWidgetItem::UserType), ID(ID) {}

void TQDLSelectionViewItem::SetThumbnail(const QImage& Value) {
  // A null image keeps the current thumbnail. The copy detaches the stored image from the
  // caller's.
  if (Value.isNull()) return;
  FThumbnail = Value.copy();
  if (QTreeWidget* view = treeWidget()) view->viewport()->update();
}

TQDLSelectionView::TQDLSelectionView(QWidget* Parent) : TQDLTreeView(Parent) {
  setItemDelegate(new TSelectionRowDelegate(this));
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setIndentation(0);
  setColumnCount(1);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Every selection change goes through SelectionChanged, which holds OnChange back during
  // updates.
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
}

void TQDLSelectionView::SetThumbnailSize(TQDLSelectionViewThumbnailSize Value) {
  if (Value == FThumbnailSize) return;
  FThumbnailSize = Value;
  // Lays the rows out again for the new height, then fetches every thumbnail again.
  doItemsLayout();
  UpdateItems({TQDLSelectionViewUpdateOption::Preview});
}

TQDLSelectionViewItem* TQDLSelectionView::Item(int Index) const {
  return static_cast<TQDLSelectionViewItem*>(topLevelItem(Index));
}

void TQDLSelectionView::ClearItems() {
  TCountScope updating(FUpdating);
  clear();
}

void TQDLSelectionView::BuildItems() {
  {
    TCountScope updating(FUpdating);
    clear();
    // Without the count callback the list stays empty, and without OnCreateItem each ID keeps its
    // default value.
    const int n = OnGetItemsCount ? OnGetItemsCount() : 0;
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < n; ++i) {
      TQDLSelectionViewItemID id;
      if (OnCreateItem) OnCreateItem(i, id);
      items.append(new TQDLSelectionViewItem(id));
    }
    // The scope closes before UpdateItems, but FUpdating only holds back OnChange, so the update
    // callbacks still run.
    addTopLevelItems(items);
  }
  UpdateItems({TQDLSelectionViewUpdateOption::Properties, TQDLSelectionViewUpdateOption::Preview});
}

void TQDLSelectionView::RebuildItems() {
  // The ID is taken before the rows are cleared. The outer scope is still alive while the
  // selection is restored, so a rebuild never raises OnChange. An ID that has disappeared leaves
  // nothing selected.
  const TQDLSelectionViewItemID selected = GetSelectedID();
  TCountScope updating(FUpdating);
  BuildItems();
  if (TQDLSelectionViewItem* again = GetItem(selected)) setCurrentItem(again);
}

void TQDLSelectionView::UpdateItem(TQDLSelectionViewItem* Item, TQDLSelectionViewUpdateOptions Options) {
  if (!Item) return;
  GuardFramework("TQDLSelectionView", [&] {
    if (Options.Contains(TQDLSelectionViewUpdateOption::Properties) && OnUpdateItem) OnUpdateItem(Item);
    if (Options.Contains(TQDLSelectionViewUpdateOption::Preview) && OnGetItemPreview)
      Item->SetThumbnail(OnGetItemPreview(Item));
  });
}

void TQDLSelectionView::UpdateItem(const TQDLSelectionViewItemID& ID, TQDLSelectionViewUpdateOptions Options) {
  UpdateItem(GetItem(ID), Options);
}

void TQDLSelectionView::UpdateItems(TQDLSelectionViewUpdateOptions Options) {
  // The properties pass runs over every item before any preview is fetched.
  for (const auto option : {TQDLSelectionViewUpdateOption::Properties, TQDLSelectionViewUpdateOption::Preview})
    if (Options.Contains(option))
      for (int i = 0; i < ItemCount(); ++i) UpdateItem(Item(i), {option});
  viewport()->update();
}

TQDLSelectionViewItem* TQDLSelectionView::GetItem(const TQDLSelectionViewItemID& ID) const {
  // A linear search that returns the first match, so of duplicate IDs only the first is found.
  for (int i = 0; i < ItemCount(); ++i)
    if (Item(i)->ID == ID) return Item(i);
  return nullptr;
}

TQDLSelectionViewItem* TQDLSelectionView::GetSelectedItem() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? nullptr : static_cast<TQDLSelectionViewItem*>(selected.first());
}

TQDLSelectionViewItemID TQDLSelectionView::GetSelectedID() const {
  const TQDLSelectionViewItem* item = GetSelectedItem();
  return item ? item->ID : TQDLSelectionViewItemID{};
}

void TQDLSelectionView::SelectItem(const TQDLSelectionViewItemID& ID) { SelectItem(GetItem(ID)); }

void TQDLSelectionView::SelectItem(TQDLSelectionViewItem* Item) {
  // Null items, items of another view and items already selected are ignored. Otherwise the
  // selection change raises OnChange unless an update is running.
  if (!Item || Item->treeWidget() != this || Item->isSelected()) return;
  setCurrentItem(Item);
  scrollToItem(Item);
}

void TQDLSelectionView::SelectionChanged() {
  if (FUpdating > 0 || !OnChange) return;
  // Runs the handler inside GuardFramework.
  GuardFramework("TQDLSelectionView", [&] { OnChange(this); });
}

}  // namespace velvorin
