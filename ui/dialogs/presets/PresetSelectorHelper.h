#pragma once
// The preset boxes' shared service: view style and drop-down size per kind of box,
// kept in the session's Windows section, the context menu of each kind (made at its
// first use) and the hints.
#include <functional>
#include <map>
#include <memory>

#include "platform/Container.h"
#include "ui/dialogs/interfaces/PresetSelector.h"
#include "ui/dialogs/presets/PresetPopupMenus.h"

namespace velvorin {

class TPresetManagerSelectorHelper : public IPresetManagerSelectorHelper {
 public:
  using TInject = velvorin::TInject<TContainer>;
  // The menus' services come from the container the first time a menu is shown.
  explicit TPresetManagerSelectorHelper(std::shared_ptr<TContainer> Container);
  // Tests hand the menus' services over directly.
  explicit TPresetManagerSelectorHelper(std::function<TPresetMenuServices()> Services);
  ~TPresetManagerSelectorHelper() override;

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;
  void ShowPopupMenu(QWidget* Owner, TPresetManagerSelector Selector) override;
  TQDLPresetViewStyle GetStyle(TPresetManagerSelector Selector) override;
  void SetStyle(TPresetManagerSelector Selector, TQDLPresetViewStyle Value) override;
  TPresetSelectorSize GetSize(TPresetManagerSelector Selector) override;
  void SetSize(TPresetManagerSelector Selector, TPresetSelectorSize Value) override;
  TSize GetMinSize(TPresetManagerSelector Selector) override;
  void AsCommand(TPresetManagerSelector Selector) override;
  std::string GetHint(TPresetManagerSelector Selector) override;

  // The selector's menu, made at the first call; null for Category.
  TPresetManagerBasePopupMenu* PopupMenu(TPresetManagerSelector Selector);

 private:
  const TPresetMenuServices& Services();

  std::function<TPresetMenuServices()> FMakeServices;
  std::unique_ptr<TPresetMenuServices> FServices;
  std::map<TPresetManagerSelector, TQDLPresetViewStyle> FStyle;
  std::map<TPresetManagerSelector, TPresetSelectorSize> FSize;
  std::map<TPresetManagerSelector, std::unique_ptr<TPresetManagerBasePopupMenu>> FPopupMenu;
};

// Loads and saves the helper's values with the session.
class TPresetManagerSelectorHelperSession : public ISessionEntry {
 public:
  using TInject = velvorin::TInject<IPresetManagerSelectorHelper>;
  explicit TPresetManagerSelectorHelperSession(std::shared_ptr<IPresetManagerSelectorHelper> SelectorHelper)
      : FSelectorHelper(std::move(SelectorHelper)) {}
  TSessionSection GetSection() override { return TSessionSection::Windows; }
  bool LoadValues(const TSessionValues* Values) override { return FSelectorHelper->LoadSession(Values); }
  bool SaveValues(TSessionValues* Values) override { return FSelectorHelper->SaveSession(Values); }

 private:
  std::shared_ptr<IPresetManagerSelectorHelper> FSelectorHelper;
};

// The menus' services as the running program has them.
TPresetMenuServices PresetMenuServicesFrom(TContainer& Container);

}  // namespace velvorin
