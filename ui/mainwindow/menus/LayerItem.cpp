/*
 * Builds and refreshes the Layer branch. Once the bar is accepted, Initialize builds the plug-in
 * Layer entries at the branch's last separator and binds the branch commands. Update runs the base
 * refresh, then sets the New and Transform sub-menus and the plug-in entries from the status, and
 * retranslates two texts that follow the active layer.
 */
#include "ui/mainwindow/menus/LayerItem.h"

#include "ui/controls/MenuItem.h"

namespace velvorin {

TMenuHelperLayerItem::TMenuHelperLayerItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                                           std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                                           std::shared_ptr<IMenuCommandStatus> MenuStatus,
                                           std::shared_ptr<ILocalization> Localization)
    : TMenuHelperItem(std::move(MenuCommandFactory)),
      FMenuHelperPlugin(std::move(MenuHelperPlugin)),
      FMenuStatus(std::move(MenuStatus)),
      FLocalization(std::move(Localization)) {}

void TMenuHelperLayerItem::Initialize(QMenuBar* MainMenu) {
  if (!SetMainMenu(MainMenu)) return;
  FMenuHelperPlugin->BuildEntries(Item("MenuSeparator25"), TPluginMenuPath::Layer,
                                  {TPluginMenuBuildOption::Append, TPluginMenuBuildOption::HideEmpty});
  AttachBranchCommands();
}

void TMenuHelperLayerItem::Update() {
  TMenuHelperItem::Update();
  if (!FMainMenu) return;
  const bool unlocked = FMenuStatus->IsUnlocked();
  const bool document = FMenuStatus->HasDocument();
  const uint32_t source = FMenuStatus->TranslateSource();
  Item("MenuLayerNew")->setEnabled(unlocked && document);
  // The Transform sub-menu has no command of its own in the table, so it simply follows whatever
  // enabled state Free Transform holds when this runs.
  Item("MenuLayerTransform")->setEnabled(Item("MenuLayerFreeTransform")->isEnabled());
  FMenuHelperPlugin->UpdateEntries(
      TPluginMenuPath::Layer, !(unlocked && document && FMenuStatus->IsLayerVisible()), FMenuStatus->HasLayer(),
      {TPluginMenuUpdateOption::ColorFormatPixel, TPluginMenuUpdateOption::ColorFormatText});
  // A pixel layer that is not the background offers "Background from Layer". The background, or
  // any non-pixel layer, offers "Layer from Background...". A group layer likewise turns "Merge
  // Down" into "Merge Layer Group".
  const bool toBackground = FMenuStatus->IsLayerPixel() && !FMenuStatus->IsLayerBackground();
  Item("LayerNewFromBackground")
      ->setText(QString::fromStdString(
          FLocalization->Translate(toBackground ? "Background from Layer" : "Layer from Background...", source)));
  Item("MenuLayerMergeDown")
      ->setText(QString::fromStdString(
          FLocalization->Translate(FMenuStatus->IsLayerGroup() ? "Merge Layer Group" : "Merge Down", source)));
}

}  // namespace velvorin
