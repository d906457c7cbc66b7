/*
 * Shows an undo history whose items hold only identifiers; owner callbacks supply the count, each
 * identifier and each item's content. The delegate paints every row and greys those after the
 * selection. FUpdating counts nested clear and rebuild scopes, and while it is above zero,
 * selection changes repaint but do not call OnChange.
 */
#include "ui/controls/HistoryView.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"
#include "ui/controls/PresetPainting.h"
#include "ui/controls/ViewRows.h"

namespace velvorin {

namespace {

// Each row: the row fill (a pixel short, so rows stand apart), the selection, a square
// picture and the caption; entries after the selected one greyed and in italics.
class THistoryRowDelegate : public QStyledItemDelegate {
 public:
  explicit THistoryRowDelegate(TQDLHistoryView* View) : QStyledItemDelegate(View), FView(View) {}

  // The width is irrelevant in a list; every row takes the view's item height.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {1, FView->ItemHeight()}; }

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const TQDLHistoryViewItem* item = FView->Item(Index.row());
    if (!item) return;
    GuardFramework("TQDLHistoryView", [&] {
      QRect row = Option.rect;
      // With the default height of 22, the row is 21 high, so the glyph square is 17 on a side,
      // drawn at left+3 and top+2.
      row.setHeight(row.height() - 1);
      Painter->fillRect(row, ToQColor(PresetRowFill()));
      if (Option.state & QStyle::State_Selected) Painter->fillRect(row, FView->palette().color(QPalette::Highlight));
      const int side = row.height() - 4;
      const QRect glyph(row.left() + 3, row.top() + 2, side, side);
      const bool undone = FView->IsUndone(Index.row());
      const QIcon icon = item->icon();
      if (!icon.isNull())
        icon.paint(Painter, glyph, Qt::AlignCenter, undone || !FView->isEnabled() ? QIcon::Disabled : QIcon::Normal);
      QFont font = FView->font();
      font.setItalic(undone);
      Painter->setFont(font);
      const QColor ink = RowInk(!undone && FView->isEnabled());
      // The caption starts 6 pixels right of the glyph and stops 3 pixels short of the row's right
      // edge.
      PaintCaption(*Painter, row.adjusted(glyph.right() + 6 - row.left(), 0, -3, 0), item->text(),
                   Qt::AlignLeft | Qt::AlignVCenter, ink);
    });
  }

 private:
  TQDLHistoryView* FView;
};

}  // namespace

TQDLHistoryViewItem::TQDLHistoryViewItem(const TQDLHistoryViewItemID& ID)
    : QListWidgetItem(nullptr, QListWidgetItem::UserType), ID(ID) {}

TQDLHistoryView::TQDLHistoryView(QWidget* Parent) : TQDLListBox(Parent) {
  setItemDelegate(new THistoryRowDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  connect(this, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* Clicked) {
    // The cast holds because BuildItems adds only TQDLHistoryViewItem objects.
    if (OnItemClick) GuardFramework("TQDLHistoryView", [&] { OnItemClick(static_cast<TQDLHistoryViewItem*>(Clicked)); });
  });
}

void TQDLHistoryView::SetItemHeight(int Value) {
  if (Value == FItemHeight) return;
  FItemHeight = Value;
  // Makes the view ask the delegate for row sizes again.
  doItemsLayout();
}

TQDLHistoryViewItem* TQDLHistoryView::Item(int Index) const { return static_cast<TQDLHistoryViewItem*>(item(Index)); }

void TQDLHistoryView::ClearItems() {
  // Clearing can change the selection; the counter keeps that from reaching OnChange.
  TCountScope updating(FUpdating);
  clear();
}

void TQDLHistoryView::BuildItems() {
  {
    TCountScope updating(FUpdating);
    clear();
    // Without a count callback the list stays empty; without OnCreateItem each identifier stays
    // empty.
    const int n = OnGetItemsCount ? OnGetItemsCount() : 0;
    for (int i = 0; i < n; ++i) {
      TQDLHistoryViewItemID id;
      if (OnCreateItem) OnCreateItem(i, id);
      addItem(new TQDLHistoryViewItem(id));
    }
  }
  // Runs after the counter scope ends.
  UpdateItems();
}

void TQDLHistoryView::RebuildItems() {
  // The identifier is saved before the rebuild, because it clears every item.
  const TQDLHistoryViewItemID selected = GetSelectedID();
  {
    TCountScope updating(FUpdating);
    BuildItems();
    // Reselecting inside the counter restores the selection without calling OnChange.
    if (TQDLHistoryViewItem* again = GetItem(selected)) setCurrentItem(again);
  }
  viewport()->update();
}

void TQDLHistoryView::UpdateItem(TQDLHistoryViewItem* Item) {
  if (!Item || !OnUpdateItem) return;
  GuardFramework("TQDLHistoryView", [&] { OnUpdateItem(Item); });
}

void TQDLHistoryView::UpdateItem(const TQDLHistoryViewItemID& ID) { UpdateItem(GetItem(ID)); }

void TQDLHistoryView::UpdateItems() {
  if (!OnUpdateItem) return;
  // Suppresses repainting while each item is updated in turn.
  setUpdatesEnabled(false);
  for (int i = 0; i < count(); ++i) UpdateItem(Item(i));
  setUpdatesEnabled(true);
}

TQDLHistoryViewItem* TQDLHistoryView::GetItem(const TQDLHistoryViewItemID& ID) const {
  // A linear search that returns the first match.
  for (int i = 0; i < count(); ++i)
    if (Item(i)->ID == ID) return Item(i);
  return nullptr;
}

TQDLHistoryViewItem* TQDLHistoryView::GetSelectedItem() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? nullptr : static_cast<TQDLHistoryViewItem*>(selected.first());
}

TQDLHistoryViewItemID TQDLHistoryView::GetSelectedID() const {
  const TQDLHistoryViewItem* item = GetSelectedItem();
  return item ? item->ID : TQDLHistoryViewItemID{};
}

void TQDLHistoryView::SelectItem(const TQDLHistoryViewItemID& ID) { SelectItem(GetItem(ID)); }

void TQDLHistoryView::SelectItem(TQDLHistoryViewItem* Item) {
  // An item from another list, or one already selected, is ignored, so OnChange does not fire for
  // it.
  if (!Item || Item->listWidget() != this || Item->isSelected()) return;
  setCurrentItem(Item);
  scrollToItem(Item);
}

bool TQDLHistoryView::IsUndone(int Index) const {
  const TQDLHistoryViewItem* selected = GetSelectedItem();
  // With row 2 selected in a list of five, rows 3 and 4 read as undone.
  return selected && Index > row(selected);
}

void TQDLHistoryView::SelectionChanged() {
  // The undone look of every row follows the selection.
  viewport()->update();
  // Repainting happens first, even while updating, so the greyed rows always match the selection.
  if (FUpdating > 0 || !OnChange) return;
  GuardFramework("TQDLHistoryView", [&] { OnChange(this); });
}

}  // namespace velvorin
