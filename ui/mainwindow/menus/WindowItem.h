/*
 * Declares the Window branch builder, with eight injected services and three maps that pair each
 * generated entry with its target. For each list, Build creates the entries and fills the map,
 * Rebuild frees entries and builds again (for palettes, only the custom ones), and Update
 * refreshes the entries from the map. Every one of them takes the separator that anchors its list.
 * The constructor subscribes to the messenger and the destructor unsubscribes.
 */
#pragma once
// The Window branch: document area arrangements, a Show or Hide entry per palette,
// an entry per open document (the active one checked) and an entry per saved
// palette layout. The palette, document and layout lists are rebuilt when their
// counts change (announced from any thread); texts and states when a menu opens.
#include <QPointer>
#include <map>
#include <memory>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "presets/interfaces/PalettesLayoutLibrary.h"
#include "services/Subscriptions.h"
#include "services/interfaces/Messenger.h"
#include "ui/mainwindow/interfaces/DocumentArea.h"
#include "ui/mainwindow/menus/MenuHelper.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TMenuHelperWindowItem : public TMenuHelperItem {
 public:
  using TInject = velvorin::TInject<IMenuCommandFactory, IMenuCommandStatus, IPalettes, ILocalization,
                                    IPalettesLayoutLibrary, IMessenger, ICommandFactory, IDocumentArea>;
  TMenuHelperWindowItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory,
                        std::shared_ptr<IMenuCommandStatus> MenuStatus, std::shared_ptr<IPalettes> Palettes,
                        std::shared_ptr<ILocalization> Localization,
                        std::shared_ptr<IPalettesLayoutLibrary> PalettesLayoutLibrary,
                        std::shared_ptr<IMessenger> Messenger, std::shared_ptr<ICommandFactory> CommandFactory,
                        std::shared_ptr<IDocumentArea> DocumentArea);
  ~TMenuHelperWindowItem() override;

  void Initialize(QMenuBar* MainMenu) override;
  void Update() override;
  std::string Name() override { return "MenuWindow"; }

 private:
  struct TArrangementItem {
    const char* Name;
    TQDLDocumentAreaArrangement Arrangement;
  };
  // Four entries, one per arrangement command.
  static const TArrangementItem ArrangementItems[4];

  bool CanArrange(TQDLDocumentAreaArrangement Arrangement);
  void MessageListener(const void* Sender, const TMessage& Message);

  void BuildPaletteEntries(QAction* Anchor, bool CustomOnly);
  void RebuildPaletteEntries(QAction* Anchor);
  void UpdatePaletteEntries(QAction* Anchor, bool Enabled);
  void BuildDocumentEntries(QAction* Anchor);
  void RebuildDocumentEntries(QAction* Anchor);
  void UpdateDocumentEntries(QAction* Anchor, bool Enabled);
  void BuildLayoutEntries(QAction* Anchor);
  void RebuildLayoutEntries(QAction* Anchor);
  void UpdateLayoutEntries(QAction* Anchor);

  // Maps each palette entry to its palette id; entries of custom palettes are replaced on rebuild,
  // entries of default palettes stay.
  std::map<QAction*, std::string> FPalettesMapping;
  // Maps each document entry to the document id, the same value stored with setData.
  std::map<QAction*, int32_t> FDocumentsMapping;
  // Maps each layout entry to its layout's id in the library.
  std::map<QAction*, TGUID> FPalettesLayoutsMapping;
  // Kept so the destructor can end exactly the subscriptions the constructor made.
  TMessengerSubscriptions FMessageSubscriptions;
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
  std::shared_ptr<IPalettes> FPalettes;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPalettesLayoutLibrary> FPalettesLayoutLibrary;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<IDocumentArea> FDocumentArea;
  // Its only role is to be watched through weak pointers by deferred message work.
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

}  // namespace velvorin
