/*
 * Builds the View branch and keeps its texts and check marks in step with the document. Initialize
 * adds the plug-in View entries after a separator and attaches the branch commands. Update enables
 * those entries, switches each show or hide toggle between its two translated captions, and sets
 * the snap and locked-guides marks. With no document every toggle reads Show and both marks are
 * cleared.
 */
#include "ui/mainwindow/menus/ViewItem.h"

#include "document/DocumentData.h"
#include "document/GridAccess.h"
#include "services/Preferences.h"
#include "ui/controls/MenuItem.h"

namespace velvorin {

TMenuHelperViewItem::TMenuHelperViewItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                                         std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                                         std::shared_ptr<IMenuCommandStatus> MenuStatus,
                                         std::shared_ptr<ILocalization> Localization,
                                         std::shared_ptr<IPreferences> Preferences)
    : TMenuHelperItem(std::move(MenuCommandFactory)),
      FMenuHelperPlugin(std::move(MenuHelperPlugin)),
      FMenuStatus(std::move(MenuStatus)),
      FLocalization(std::move(Localization)),
      FPreferences(std::move(Preferences)) {}

void TMenuHelperViewItem::Initialize(QMenuBar* MainMenu) {
  if (!SetMainMenu(MainMenu)) return;
  FMenuHelperPlugin->BuildEntries(Item("MenuSeparator36"), TPluginMenuPath::View,
                                  {TPluginMenuBuildOption::Append, TPluginMenuBuildOption::HideEmpty});
  AttachBranchCommands();
}

void TMenuHelperViewItem::Update() {
  TMenuHelperItem::Update();
  if (!FMainMenu) return;
  const bool document = FMenuStatus->HasDocument();
  FMenuHelperPlugin->UpdateEntries(TPluginMenuPath::View, !(FMenuStatus->IsUnlocked() && document), document, {});
  const TGridAccess* grid = document ? FMenuStatus->DocumentData()->Grid() : nullptr;
  const uint32_t source = FMenuStatus->TranslateSource();
  // Picks the Hide caption when the thing is currently shown and Show otherwise, translated for
  // the status's current source.
  const auto text = [&](const char* Name, bool Shown, const char* Hide, const char* Show) {
    Item(Name)->setText(QString::fromStdString(FLocalization->Translate(Shown ? Hide : Show, source)));
  };
  text("MenuViewShowHideGrid", grid && grid->GridVisible(), "Hide Grid", "Show Grid");
  text("MenuViewShowHidePersGrid", grid && grid->PerspectiveVisible(), "Hide Perspective Grid",
       "Show Perspective Grid");
  // Guides only count as shown when at least one exists, so visible but empty guides still offer
  // Show Guides.
  text("MenuViewShowHideGuides", grid && grid->GuidesCount() > 0 && grid->GuidesVisible(), "Hide Guides",
       "Show Guides");
  // HasImpasto is checked before Impasto() is reached, and both need a document first.
  const bool impastoShown =
      document && FMenuStatus->HasImpasto() && FMenuStatus->DocumentData()->Data()->Impasto()->Visible();
  text("MenuViewShowHideImpasto", impastoShown, "Hide Impasto", "Show Impasto");
  // Snapping comes from the preferences, not the document, yet its mark is still cleared when no
  // document is open; ValueAs falls back to false.
  Item("MenuViewSnap")
      ->setChecked(document &&
                   ValueAs<bool>(FPreferences->GetValue(TPreferencesEntry::SnapToBounds), false));
  Item("MenuViewLockGuides")->setChecked(grid && grid->GuidesLocked());
}

}  // namespace velvorin
