#pragma once
// A list of text items with icons on a plug-in dialog, shown as large icons, small
// icons, a list or a report; every change of the selection calls the changed handler.
#include <QImage>

#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/ListBox.h"

namespace velvorin {

class ICustomCursor;

class TPluginListView : public TPluginWidgetControl<IPluginListView, TQDLListBox> {
 public:
  // Item i shows bitmap i of the shared image list.
  TPluginListView(std::shared_ptr<ICustomCursor> CustomCursor, std::shared_ptr<IPluginImageList> ImageList);

  void SetItemSize(TSize Value) override;
  int32_t GetItemIndex() override { return W()->currentRow(); }
  void SetItemIndex(int32_t Value) override;
  void AddItem(const std::string& Value) override;
  int32_t GetItemCount() override { return W()->count(); }
  void SetChangedHandler(TChangedHandler Handler) override { FChangedHandler = std::move(Handler); }
  void AddIcon(const QImage& Icon) override;
  void SetStyle(TPluginListViewStyle Value) override;
  TPluginListViewStyle GetStyle() override { return FStyle; }
  void ClearItems() override { W()->clear(); }
  void SetCursor(TPluginCursor Value) override;
  void SetColumns(int32_t Value) override;

 private:
  void UpdateItemStyle();

  std::shared_ptr<ICustomCursor> FCustomCursor;
  TPluginListViewStyle FStyle = TPluginListViewStyle::Icon;
  TChangedHandler FChangedHandler;
  std::shared_ptr<IPluginImageList> FImageList;
  QSize FItemSize{64, 64};
  bool FItemSizeSet = false;
  int32_t FColumns = 0;
};

}  // namespace velvorin
