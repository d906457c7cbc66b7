/*
 * Keeps the Edit branch in step with the program and the document's history. Initialize adds the
 * plug-in Edit entries after a separator and attaches the branch's commands. Update enables Purge
 * and Presets and the plug-in entries. It also rewrites the Undo and Redo captions from the
 * history's current index, naming the step that each would act on.
 */
#include "ui/mainwindow/menus/EditItem.h"

#include "document/DocumentData.h"
#include "document/history/History.h"
#include "platform/Format.h"
#include "ui/controls/MenuItem.h"

namespace velvorin {

TMenuHelperEditItem::TMenuHelperEditItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                                         std::shared_ptr<TMenuHelperPlugin> MenuHelperPlugin,
                                         std::shared_ptr<IMenuCommandStatus> MenuStatus,
                                         std::shared_ptr<ILocalization> Localization)
    : TMenuHelperItem(std::move(MenuCommandFactory)),
      FMenuHelperPlugin(std::move(MenuHelperPlugin)),
      FMenuStatus(std::move(MenuStatus)),
      FLocalization(std::move(Localization)) {}

void TMenuHelperEditItem::Initialize(QMenuBar* MainMenu) {
  if (!SetMainMenu(MainMenu)) return;
  FMenuHelperPlugin->BuildEntries(Item("MenuSeparator16"), TPluginMenuPath::Edit,
                                  {TPluginMenuBuildOption::Append, TPluginMenuBuildOption::HideEmpty});
  AttachBranchCommands();
}

void TMenuHelperEditItem::Update() {
  TMenuHelperItem::Update();
  if (!FMainMenu) return;
  const bool unlocked = FMenuStatus->IsUnlocked();
  const bool document = FMenuStatus->HasDocument();
  // Purge follows the enabled state that Purge All has at this point in the pass, on top of the
  // lock.
  Item("MenuEditPurge")->setEnabled(unlocked && Item("MenuEditPurgeAll")->isEnabled());
  Item("MenuEditPresets")->setEnabled(unlocked);
  FMenuHelperPlugin->UpdateEntries(TPluginMenuPath::Edit, !unlocked, document, {});

  const uint32_t source = FMenuStatus->TranslateSource();
  const THistory* history = document ? FMenuStatus->DocumentData()->History() : nullptr;
  // With no document there is no history: index and count stay 0, so neither Undo nor Redo is
  // possible.
  const int32_t index = history ? history->EntryIndex() : 0;
  const int32_t count = history ? history->EntryCount() : 0;
  const bool canUndo = unlocked && history && index > 0;
  // The current entry is at index, so Redo needs one after it. With count 3 and index 2, 2 < 2
  // fails and Redo is off, while Undo is on because 2 > 0.
  const bool canRedo = unlocked && history && index < count - 1;
  // The captions are shown as the history stores them.
  Item("MenuEditUndo")
      ->setText(QString::fromStdString(canUndo ? FormatTranslated(FLocalization->Translate("Undo: %s", source),
                                                                  "Undo: %s", history->Entries(index)->Caption())
                                               : FLocalization->Translate("Undo", source)));
  Item("MenuEditRedo")
      ->setText(QString::fromStdString(canRedo ? FormatTranslated(FLocalization->Translate("Redo: %s", source),
                                                                  "Redo: %s", history->Entries(index + 1)->Caption())
                                               : FLocalization->Translate("Redo", source)));
}

}  // namespace velvorin
