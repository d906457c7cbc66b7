/*
 * Keeps the Document branch of the main menu in step with the program's state. Initialize runs
 * once with the menu bar: it adds the plug-in Document entries after a separator and the plug-in
 * Adjustments entries under their sub-menu, then attaches the branch's commands. Each Update pass
 * enables the branch's items, greys out plug-in entries when the program is locked or has no
 * document, and ticks the 8-bit or 16-bit mode item to match the open document.
 */
#include "ui/mainwindow/menus/DocumentItem.h"

#include "document/DocumentData.h"
#include "ui/controls/MenuItem.h"

namespace velvorin {

TMenuHelperDocumentItem::TMenuHelperDocumentItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                                                 std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                                                 std::shared_ptr<IMenuCommandStatus> MenuStatus)
    : TMenuHelperItem(std::move(MenuCommandFactory)),
      FMenuHelperPlugin(std::move(MenuHelperPlugin)),
      FMenuStatus(std::move(MenuStatus)) {}

void TMenuHelperDocumentItem::Initialize(QMenuBar* MainMenu) {
  // A menu bar without this branch leaves the item idle, and Update then stops at its FMainMenu
  // check.
  if (!SetMainMenu(MainMenu)) return;
  // Append places the entries after the separator, and HideEmpty hides it when no plug-in adds to
  // this path.
  FMenuHelperPlugin->BuildEntries(Item("MenuSeparator23"), TPluginMenuPath::Document,
                                  {TPluginMenuBuildOption::Append, TPluginMenuBuildOption::HideEmpty});
  FMenuHelperPlugin->BuildEntries(Item("MenuDocumentAdjustments"), TPluginMenuPath::Adjustments, {});
  AttachBranchCommands();
}

void TMenuHelperDocumentItem::Update() {
  TMenuHelperItem::Update();
  // The base pass runs first; everything below needs the items that SetMainMenu found.
  if (!FMainMenu) return;
  const bool unlocked = FMenuStatus->IsUnlocked();
  const bool document = FMenuStatus->HasDocument();
  Item("MenuDocumentMode")->setEnabled(unlocked && document);
  // Adjustments need a visible, non-empty pixel layer, not just an open document.
  Item("MenuDocumentAdjustments")
      ->setEnabled(unlocked && FMenuStatus->IsLayerPixel() && FMenuStatus->IsLayerVisible() &&
                   !FMenuStatus->IsLayerEmpty());
  Item("MenuDocumentRotate")->setEnabled(unlocked && document);
  const bool blocked = !(unlocked && document);
  FMenuHelperPlugin->UpdateEntries(TPluginMenuPath::Adjustments, blocked, document,
                                   {TPluginMenuUpdateOption::ColorFormatPixel});
  FMenuHelperPlugin->UpdateEntries(TPluginMenuPath::Document, blocked, document,
                                   {TPluginMenuUpdateOption::ColorFormatPixel});
  // DocumentData is only asked for while a document is open; without one no mode item is ticked.
  const TTesselColorMode mode = document ? FMenuStatus->DocumentData()->Mode() : TTesselColorMode::None;
  // Only RGB8 and RGB16 tick an item, so any other mode leaves both items unticked.
  Item("MenuDocumentMode8Bits")->setChecked(unlocked && document && mode == TTesselColorMode::RGB8);
  Item("MenuDocumentMode16Bits")->setChecked(unlocked && document && mode == TTesselColorMode::RGB16);
}

}  // namespace velvorin
