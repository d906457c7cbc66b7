/*
 * Implements the plug-in list view on a TQDLListBox. Item i takes icon i from the shared image
 * list, whichever of the two is added first. FStyle, FColumns and FItemSize feed UpdateItemStyle,
 * which sets the view mode, wrapping, flow, icon size and grid again after each change. Row
 * changes are reported to the plug-in's changed handler.
 */
#include "pluginhost/dialogs/ListView.h"

#include <QPixmap>
#include <stdexcept>

#include "platform/ui/CursorTable.h"
#include "pluginhost/dialogs/Conversions.h"

namespace velvorin {

TPluginListView::TPluginListView(std::shared_ptr<ICustomCursor> CustomCursor,
                                 std::shared_ptr<IPluginImageList> ImageList)
    : TPluginWidgetControl(new TQDLListBox()), FCustomCursor(std::move(CustomCursor)), FImageList(std::move(ImageList)) {
  Widget()->resize(250, 150);
  QObject::connect(Widget(), &QListWidget::currentRowChanged, Widget(), [this](int) {
    if (FChangedHandler) {
      // The handler is copied before the call, so the callable that is running survives if it
      // replaces FChangedHandler.
      auto handler = FChangedHandler;
      handler();
    }
  });
  // Applies the default layout before any setter runs.
  UpdateItemStyle();
}

void TPluginListView::SetItemSize(TSize Value) {
  W();
  // Each side is raised to at least 1. FItemSizeSet records that the plug-in chose a size, which
  // gives list mode a grid as well.
  FItemSize = QSize(std::max(1, Value.Width), std::max(1, Value.Height));
  FItemSizeSet = true;
  UpdateItemStyle();
}

void TPluginListView::SetItemIndex(int32_t Value) {
  // Accepts -1 for no selection up to count - 1; with 3 items, -1 to 2.
  if (Value < -1 || Value >= W()->count())
    throw std::out_of_range("Item index " + std::to_string(Value) + " out of range");
  W()->setCurrentRow(Value);
}

void TPluginListView::AddItem(const std::string& Value) {
  auto* item = new QListWidgetItem(QString::fromStdString(Value), W());
  // Item i shows icon i, when there is one.
  item->setIcon(FImageList->BitmapIcon(W()->count() - 1));
}

void TPluginListView::AddIcon(const QImage& Icon) {
  W();
  const int32_t index = FImageList->Add(Icon);
  // An icon whose index has no item yet is not applied here; it is applied when that item is
  // added.
  if (index >= 0 && index < W()->count()) W()->item(index)->setIcon(FImageList->BitmapIcon(index));
}

void TPluginListView::SetStyle(TPluginListViewStyle Value) {
  W();
  FStyle = Value;
  UpdateItemStyle();
}

void TPluginListView::SetCursor(TPluginCursor Value) {
  SetWidgetCursor(W(), PluginCursorToCursor(Value, FCustomCursor.get()));
}

void TPluginListView::SetColumns(int32_t Value) {
  W();
  FColumns = Value;
  UpdateItemStyle();
}

void TPluginListView::UpdateItemStyle() {
  TQDLListBox* list = W();
  const bool icons = FStyle == TPluginListViewStyle::Icon;
  list->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
  list->setMovement(QListView::Static);
  list->setResizeMode(QListView::Adjust);
  // Icon mode and column mode both wrap items left to right; otherwise items run down one column.
  list->setWrapping(icons || FColumns > 0);
  list->setFlow(icons || FColumns > 0 ? QListView::LeftToRight : QListView::TopToBottom);
  const int small = std::min(16, FItemSize.height());
  // Icon mode takes 8 from the item width and 20 from its height, at least 8 each: a 64 by 64 item
  // gets 56 by 44 icons. List mode uses squares of at most 16.
  list->setIconSize(icons ? QSize(std::max(8, FItemSize.width() - 8), std::max(8, FItemSize.height() - 20)) : QSize(small, small));
  QSize grid;
  if (FColumns > 0)
    grid = QSize(std::max(1, list->viewport()->width() / FColumns), icons ? FItemSize.height() : 20);
  else if (icons || FItemSizeSet)
    grid = FItemSize;  // every item gets the size the plug-in asked for
  // With neither columns, icon mode nor a chosen size, grid stays an invalid QSize and the view
  // uses no grid.
  list->setGridSize(grid);
}

}  // namespace velvorin
