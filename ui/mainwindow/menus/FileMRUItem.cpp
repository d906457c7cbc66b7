/*
 * Builds the numbered list of recent files at the top of the Open Recent sub-menu and opens a file
 * when one is clicked. Initialize attaches the commands and calls Update straight away, so the
 * list is filled from the start. Each Update deletes the previous MenuMRU entries and inserts one
 * new entry per name that the list returns. A click runs MenuMRUClick with the entry's position.
 * It reads the list again at that moment, then either opens the file or reports it missing and
 * removes it from the list.
 */
#include "ui/mainwindow/menus/FileMRUItem.h"

#include "commands/interfaces/OpenDocument.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "ui/controls/MenuItem.h"

namespace velvorin {

TMenuHelperFileMRUItem::TMenuHelperFileMRUItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                                               std::shared_ptr<ICommandFactory> CommandFactory,
                                               std::shared_ptr<IMostRecentlyUsed> MRU,
                                               std::shared_ptr<ILocalization> Localization,
                                               std::shared_ptr<IDialogs> Dialogs)
    : TMenuHelperItem(std::move(MenuCommandFactory)),
      FCommandFactory(std::move(CommandFactory)),
      FMRU(std::move(MRU)),
      FLocalization(std::move(Localization)),
      FDialogs(std::move(Dialogs)) {}

void TMenuHelperFileMRUItem::Initialize(QMenuBar* MainMenu) {
  if (!SetMainMenu(MainMenu)) return;
  AttachBranchCommands();
  // Fills the list now rather than waiting for the first Update pass.
  Update();
}

void TMenuHelperFileMRUItem::Update() {
  TMenuHelperItem::Update();
  QMenu* menu = FMainMenu ? SubMenuOf(Item("MenuOpenRecent")) : nullptr;
  if (!menu) return;
  // Repainting is held off while the entries are deleted and re-inserted, and turned back on at
  // the end.
  menu->setUpdatesEnabled(false);
  const QList<QAction*> old = ItemsWithPrefix(menu, QStringLiteral("MenuMRU"));
  // The old entries are found by their object-name prefix, so other items of the sub-menu survive
  // the rebuild.
  for (qsizetype i = old.size() - 1; i >= 0; --i) delete old[i];
  const std::vector<std::string> names = FMRU->GetFileNames();
  for (size_t i = 0; i < names.size(); ++i) {
    // A plain item: recent files are not offered for user shortcuts.
    auto* entry = new QAction(QString::fromStdString(Format("%d: %s", int(i + 1), names[i])), menu);
    entry->setObjectName(QString::fromStdString(UniqueName(Format("MenuMRU%d", int(i + 1)))));
    entry->setData(int(i));
    const int index = static_cast<int>(i);
    // The position is captured, not the name, so the click acts on whatever sits at that position
    // of the list when the command runs.
    QObject::connect(entry, &QAction::triggered, entry, [this, index] { MenuMRUClick(index); });
    const QList<QAction*> actions = menu->actions();
    // Inserting before the action at position i keeps the files in order above the fixed items.
    // With [Clear] and the names a and b, a goes before Clear, and then b goes before actions[1],
    // which is Clear again, giving [a, b, Clear]. Appending covers a sub-menu with no fixed items.
    if (i < size_t(actions.size()))
      menu->insertAction(actions[qsizetype(i)], entry);
    else
      menu->addAction(entry);
  }
  menu->setUpdatesEnabled(true);
}

void TMenuHelperFileMRUItem::MenuMRUClick(int Index) {
  FCommandFactory->Execute(false, [this, Index] {
    const std::vector<std::string> names = FMRU->GetFileNames();
    // The list may have changed since the menu was built, so an index that no longer fits does
    // nothing.
    if (Index < 0 || static_cast<size_t>(Index) >= names.size()) return;
    const std::string fileName = names[static_cast<size_t>(Index)];
    if (FileExists(fileName)) {
      FCommandFactory->Execute(CommandNameText(TCommandName::OpenDocument),
                               std::make_unique<TOpenDocumentCommandParameter>(fileName, true),
                               TCommandOptions{TCommandOption::IgnoreBlockedUserInteraction});
      return;
    }
    const char* source = "Cannot find the file \"%s\".";
    const std::string text = FormatTranslated(FLocalization->TranslateText(source), source, fileName);
    FDialogs->MessageBox(text, TQDLMsgDlgType::Error, {TQDLMsgDlgBtn::OK});
    // The missing file is removed after the user has been told, so it does not appear again.
    FMRU->RemoveFileName(fileName);
  });
}

}  // namespace velvorin
