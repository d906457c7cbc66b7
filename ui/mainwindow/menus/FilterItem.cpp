/*
 * Fills and updates the Filter branch. Initialize builds three groups of plug-in entries: filters,
 * default filter groups and custom filters. Each group's separator shows only when its build
 * produced entries. It also wires Last Filter to re-run the most recent filter. Update allows
 * filtering only on a visible, non-empty, non-group layer of an unlocked program, and captions
 * Last Filter with that filter's menu text.
 */
#include "ui/mainwindow/menus/FilterItem.h"

#include "ui/controls/MenuItem.h"

namespace velvorin {

TMenuHelperFilterItem::TMenuHelperFilterItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                                             std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                                             std::shared_ptr<IMenuCommandStatus> MenuStatus,
                                             std::shared_ptr<ILocalization> Localization)
    : TMenuHelperItem(std::move(MenuCommandFactory)),
      FMenuHelperPlugin(std::move(MenuHelperPlugin)),
      FMenuStatus(std::move(MenuStatus)),
      FLocalization(std::move(Localization)) {}

void TMenuHelperFilterItem::Initialize(QMenuBar* MainMenu) {
  if (!SetMainMenu(MainMenu)) return;
  TQDLMenuItem* filters = Item("MenuSeparator30");
  // The separator shows only when BuildEntries reports that it built something, which hides the
  // group when it is empty.
  filters->setVisible(FMenuHelperPlugin->BuildEntries(
      filters, TPluginMenuPath::Filter, {TPluginMenuBuildOption::Append, TPluginMenuBuildOption::HideEmpty}));
  TQDLMenuItem* groups = Item("MenuSeparator31");
  groups->setVisible(FMenuHelperPlugin->BuildDefaultFilterEntries(groups));
  TQDLMenuItem* custom = Item("MenuSeparator32");
  custom->setVisible(FMenuHelperPlugin->BuildCustomFilterEntries(custom));
  TQDLMenuItem* last = Item("MenuFilterLastFilter");
  last->SetOnClick([this](TQDLMenuItem*) { FMenuHelperPlugin->ExecuteLastFilter(); });
  last->SetShortCutMode(TShortCutMode::Dynamic);
}

void TMenuHelperFilterItem::Update() {
  TMenuHelperItem::Update();
  if (!FMainMenu) return;
  // Filters act on one layer, so a group, a hidden layer or an empty layer turns them all off.
  const bool canFilter = FMenuStatus->IsUnlocked() && FMenuStatus->HasLayer() && !FMenuStatus->IsLayerGroup() &&
                         FMenuStatus->IsLayerVisible() && !FMenuStatus->IsLayerEmpty();
  const TPluginMenuUpdateOptions options = {TPluginMenuUpdateOption::ColorFormatPixel,
                                            TPluginMenuUpdateOption::ColorFormatText};
  TQDLMenuItem* last = Item("MenuFilterLastFilter");
  const TPluginRegistryItem* filter = FMenuHelperPlugin->LastFilter();
  // The item carries the name of the last filter, or an empty string when none has run yet.
  last->setData(filter ? QString::fromStdString(filter->Name) : QString());
  // The item starts disabled, so the call below alone decides whether it ends up enabled.
  last->setEnabled(false);
  FMenuHelperPlugin->UpdateEntries(std::vector<QAction*>{last}, !canFilter, canFilter, options);
  FMenuHelperPlugin->UpdateFilterEntries(!canFilter, canFilter, options);
  if (filter) {
    std::string caption = filter->Entry(TPluginEntry::MenuItem);
    while (!caption.empty() && (caption.back() == '.' || caption.back() == ' ')) caption.pop_back();
    last->setText(QString::fromStdString(caption));
  } else {
    last->setText(QString::fromStdString(FLocalization->TranslateText("Last Filter")));
  }
}

}  // namespace velvorin
