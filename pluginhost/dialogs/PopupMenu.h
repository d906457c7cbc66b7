#pragma once
// A plug-in's context menu: text entries and separators, numbered in the order added,
// each entry with its own click handler; a handler runs when the menu opens.
#include <vector>

#include "pluginhost/dialogs/PluginControl.h"

namespace velvorin {

class TQDLPopupMenu;

class TPluginPopupMenu : public IPluginPopupMenu {
 public:
  TPluginPopupMenu();
  ~TPluginPopupMenu() override;

  QWidget* AsObject() override;
  void Release() override;
  int32_t AddEntry(const std::string& Value, TClickHandler Handler) override;
  int32_t AddSeparator() override;
  int32_t GetCount() override;
  bool GetEnabled(int32_t Index) override;
  void SetEnabled(int32_t Index, bool Value) override;
  bool GetVisible(int32_t Index) override;
  void SetVisible(int32_t Index, bool Value) override;
  void SetPopupHandler(TClickHandler Handler) override;

  TQDLPopupMenu* Menu() const;

 private:
  QAction* Entry(int32_t Index);

  QPointer<TQDLPopupMenu> FPopupMenu;
  TClickHandler FPopupHandler;
};

}  // namespace velvorin
