#pragma once
// A framed group of radio items that the group lays out one under another; only the
// group's own items exclude each other. Each group has a name of its own, counted.
#include <QButtonGroup>
#include <vector>

#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/GroupBox.h"

namespace velvorin {

class TQDLRadioButton;

class TPluginRadioGroup : public TPluginWidgetControl<IPluginRadioGroup, TQDLGroupBox> {
 public:
  TPluginRadioGroup();

  void SetSize(TSize Value) override;
  void SetCaption(const std::string& Value) override;
  std::string GetCaption() override;
  void SetItemIndex(int32_t Value) override;
  int32_t GetItemIndex() override;
  void AddItem(const std::string& Value) override;
  int32_t GetItemCount() override;
  void SetClickHandler(TClickHandler Handler) override { FClickHandler = std::move(Handler); }
  void SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) override;

 private:
  void LayoutItems();

  QButtonGroup* FGroup;
  std::vector<QPointer<TQDLRadioButton>> FItems;
  TClickHandler FClickHandler;
  std::shared_ptr<IPluginPopupMenu> FPopupMenu;
};

}  // namespace velvorin
