/*
 * Builds the Window branch: four arrangement commands for the document area, then generated
 * entries for palettes, open documents and saved palette layouts, anchored at separators 38, 39
 * and 40. Each generated entry is kept in a map from its QAction to a palette id, document id or
 * layout id. Click handlers and Update look entries up in that map instead of relying on their
 * position. Count messages rebuild a list; Update only refreshes texts, checks and enabled states,
 * and writes "---" for an entry whose target is gone.
 */
#include "ui/mainwindow/menus/WindowItem.h"

#include <QMenu>

#include "document/DocumentData.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "services/Hash.h"
#include "ui/controls/MenuItem.h"

namespace velvorin {

// One table serves both uses: Initialize wires each named command's click to its arrangement, and
// Update sets each command's enabled state.
const TMenuHelperWindowItem::TArrangementItem TMenuHelperWindowItem::ArrangementItems[4] = {
    {"MenuWindow2UpHorizontal", TQDLDocumentAreaArrangement::TwoTilesHorz},
    {"MenuWindow2UpVertical", TQDLDocumentAreaArrangement::TwoTilesVert},
    {"MenuWindow4Up", TQDLDocumentAreaArrangement::FourTiles},
    {"MenuWindowConsolidateAll", TQDLDocumentAreaArrangement::OneTile},
};

namespace {

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// Removes the entries of a mapping from the menu and frees them.
template <class TMapping>
void FreeEntries(TMapping& Mapping) {
  // The map is cleared afterwards because its keys now point to deleted entries.
  for (auto& [entry, value] : Mapping) delete entry;
  Mapping.clear();
}

}  // namespace

TMenuHelperWindowItem::TMenuHelperWindowItem(
    std::shared_ptr<IMenuCommandFactory> MenuCommandFactory, std::shared_ptr<IMenuCommandStatus> MenuStatus,
    std::shared_ptr<IPalettes> Palettes, std::shared_ptr<ILocalization> Localization,
    std::shared_ptr<IPalettesLayoutLibrary> PalettesLayoutLibrary, std::shared_ptr<IMessenger> Messenger,
    std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<IDocumentArea> DocumentArea)
    : TMenuHelperItem(std::move(MenuCommandFactory)),
      FMenuStatus(std::move(MenuStatus)),
      FPalettes(std::move(Palettes)),
      FLocalization(std::move(Localization)),
      FPalettesLayoutLibrary(std::move(PalettesLayoutLibrary)),
      FMessenger(std::move(Messenger)),
      FCommandFactory(std::move(CommandFactory)),
      FDocumentArea(std::move(DocumentArea)) {
  // A single listener takes all three message classes and tells them apart itself. The listener
  // captures this, which is why the destructor unsubscribes.
  FMessageSubscriptions.Subscribe(
      *FMessenger,
      MakeListener<TMessage>([this](const void* Sender, const TMessage& Message) { MessageListener(Sender, Message); }),
      {MessageClassOf<TPaletteCountChangedMessage>(), MessageClassOf<TDocumentsCountChangedMessage>(),
       MessageClassOf<TPalettesLayoutLibraryChangedMessage>()});
}

TMenuHelperWindowItem::~TMenuHelperWindowItem() { FMessageSubscriptions.Unsubscribe(*FMessenger); }

void TMenuHelperWindowItem::Initialize(QMenuBar* MainMenu) {
  if (!SetMainMenu(MainMenu)) return;
  BuildPaletteEntries(Item("MenuSeparator38"), false);
  BuildDocumentEntries(Item("MenuSeparator39"));
  BuildLayoutEntries(Item("MenuSeparator40"));
  AttachBranchCommands();
  // The arrangement is copied into the handler, so a click always sets that one arrangement;
  // whether it can be clicked is left to Update.
  for (const TArrangementItem& arrangement : ArrangementItems) {
    const TQDLDocumentAreaArrangement value = arrangement.Arrangement;
    Item(arrangement.Name)->SetOnClick([this, value](TQDLMenuItem*) { FDocumentArea->SetArrangement(value); });
  }
}

// Needs an active document, an arrangement different from the current one, and support from the
// area. In the test, ConsolidateAll is disabled because OneTile is already in use.
bool TMenuHelperWindowItem::CanArrange(TQDLDocumentAreaArrangement Arrangement) {
  return FMenuStatus->Documents()->GetActive() && FDocumentArea->GetArrangement() != Arrangement &&
         FDocumentArea->SupportsArrangement(Arrangement);
}

void TMenuHelperWindowItem::Update() {
  TMenuHelperItem::Update();
  if (!FMainMenu) return;
  const bool unlocked = FMenuStatus->IsUnlocked();
  for (const TArrangementItem& arrangement : ArrangementItems)
    Item(arrangement.Name)->setEnabled(unlocked && CanArrange(arrangement.Arrangement));
  Item("MenuWindowArrangePalettes")->setEnabled(unlocked);
  // The Custom Palettes entry is only enabled or disabled while it is visible.
  if (Item("MenuWindowCustomPalettes")->isVisible()) Item("MenuWindowCustomPalettes")->setEnabled(unlocked);
  UpdatePaletteEntries(Item("MenuSeparator38"), unlocked);
  UpdateDocumentEntries(Item("MenuSeparator39"), unlocked);
  // Layout entries take no enabled flag; only their texts are refreshed.
  UpdateLayoutEntries(Item("MenuSeparator40"));
}

void TMenuHelperWindowItem::MessageListener(const void*, const TMessage& Message) {
  const TMessageClass kind = MessageClassOf(Message);
  // The shared int dies with this object, so this weak copy fails to lock if the object is
  // destroyed before the deferred body runs.
  const std::weak_ptr<int> alive = FAlive;
  // kind is copied so that the deferred body holds no reference to Message.
  Synchronize([this, alive, kind] {
    if (!alive.lock() || !FMainMenu) return;
    // Any other message is taken to be the layout-library one, the third subscribed class.
    if (kind == MessageClassOf<TPaletteCountChangedMessage>())
      RebuildPaletteEntries(Item("MenuSeparator38"));
    else if (kind == MessageClassOf<TDocumentsCountChangedMessage>())
      RebuildDocumentEntries(Item("MenuSeparator39"));
    else
      RebuildLayoutEntries(Item("MenuSeparator40"));
  });
}

// With CustomOnly false, the map is reset and every palette is added. With CustomOnly true, only
// custom palettes are added and existing map entries stay, which is how RebuildPaletteEntries
// keeps default entries in place. The reset happens before the null-anchor return.
void TMenuHelperWindowItem::BuildPaletteEntries(QAction* Anchor, bool CustomOnly) {
  if (!CustomOnly) FPalettesMapping.clear();
  if (!Anchor) return;
  const auto list = FPalettes->GetAll();
  for (size_t i = 0; i < list.size(); ++i) {
    const std::shared_ptr<IPalette>& palette = list[i];
    const bool custom = palette->GetKind() == TPaletteKind::Custom;
    if (CustomOnly && !custom) continue;
    auto* entry = new TQDLMenuItem(QString(), ParentMenuOf(Anchor));
    // Entries are found by object name, for example MenuWindowPaletteLayers, so UniqueName keeps
    // the name from clashing with one already in the menu bar.
    entry->setObjectName(Q(UniqueName(Format("MenuWindowPalette%s", palette->ID()))));
    entry->setData(int(i));
    // Default palettes have the same name in every run, so they may carry user shortcuts.
    entry->SetShortCutMode(custom ? TShortCutMode::Static : TShortCutMode::Dynamic);
    entry->SetOnClick([this](TQDLMenuItem* Sender) {
      const auto it = FPalettesMapping.find(Sender);
      // The palette is looked up by id at click time, so a click on a palette removed since the
      // build does nothing.
      if (it == FPalettesMapping.end() || !FPalettes->Get(it->second)) return;
      FPalettes->SetVisible(it->second, !FPalettes->GetVisible(it->second));
    });
    // The offset uses the index in the full palette list even in a custom-only rebuild. For
    // example, Mine at index 1 goes to offset 2, behind the Layers entry kept at offset 1.
    InsertAfter(Anchor, entry, 1 + static_cast<int>(i));
    FPalettesMapping[entry] = palette->ID();
  }
}

void TMenuHelperWindowItem::RebuildPaletteEntries(QAction* Anchor) {
  // Static shortcut mode marks exactly the custom entries, so only those are deleted and rebuilt.
  // Default entries stay as the same objects.
  for (auto it = FPalettesMapping.begin(); it != FPalettesMapping.end();) {
    auto* entry = qobject_cast<TQDLMenuItem*>(it->first);
    if (entry && entry->ShortCutMode() == TShortCutMode::Static) {
      delete entry;
      it = FPalettesMapping.erase(it);
    } else {
      ++it;
    }
  }
  BuildPaletteEntries(Anchor, true);
}

void TMenuHelperWindowItem::UpdatePaletteEntries(QAction* Anchor, bool Enabled) {
  const uint32_t source = FMenuStatus->TranslateSource();
  // Walks the menu's entries by name prefix rather than the map, so an entry with the prefix but
  // no map record reads "---" and is disabled.
  for (QAction* entry : ItemsWithPrefix(ParentMenuOf(Anchor), QStringLiteral("MenuWindowPalette"))) {
    const auto it = FPalettesMapping.find(entry);
    const std::shared_ptr<IPalette> palette = it != FPalettesMapping.end() ? FPalettes->Get(it->second) : nullptr;
    if (!palette) {
      entry->setText(QStringLiteral("---"));
      entry->setEnabled(false);
      continue;
    }
    // Hide when the palette is visible, Show otherwise; the palette title fills the %s.
    const char* format = FPalettes->GetVisible(it->second) ? "Hide %s" : "Show %s";
    entry->setText(Q(FormatTranslated(FLocalization->Translate(format, source), format, palette->GetTitle())));
    entry->setEnabled(Enabled);
  }
}

void TMenuHelperWindowItem::BuildDocumentEntries(QAction* Anchor) {
  // Entries are appended at the end of the menu, not after the anchor. The test expects them
  // straight after separator 39, which means that separator ends the menu.
  FDocumentsMapping.clear();
  if (!Anchor) return;
  const auto documents = FMenuStatus->Documents()->GetAll();
  // With no documents the separator is hidden and nothing is added; the map is already empty.
  if (documents.empty()) {
    Anchor->setVisible(false);
    return;
  }
  QMenu* menu = ParentMenuOf(Anchor);
  for (size_t i = 0; i < documents.size(); ++i) {
    auto* entry = new TQDLMenuItem(QString(), menu);
    // The name uses the position, such as MenuWindowDocument0, while the data and the map hold the
    // document id that the click activates.
    entry->setObjectName(Q(UniqueName(Format("MenuWindowDocument%d", int(i)))));
    entry->setData(documents[i]->ID());
    entry->setCheckable(true);
    entry->SetOnClick([this](TQDLMenuItem* Sender) {
      const auto it = FDocumentsMapping.find(Sender);
      if (it != FDocumentsMapping.end()) FMenuStatus->Documents()->SetActive(it->second);
    });
    menu->addAction(entry);
    FDocumentsMapping[entry] = documents[i]->ID();
  }
  Anchor->setVisible(true);
}

void TMenuHelperWindowItem::RebuildDocumentEntries(QAction* Anchor) {
  // Old entries are deleted first, so a rebuild after every document closes leaves no document
  // entries.
  FreeEntries(FDocumentsMapping);
  BuildDocumentEntries(Anchor);
}

void TMenuHelperWindowItem::UpdateDocumentEntries(QAction* Anchor, bool Enabled) {
  const std::shared_ptr<IDocument> active = FMenuStatus->Documents()->GetActive();
  for (QAction* entry : ItemsWithPrefix(ParentMenuOf(Anchor), QStringLiteral("MenuWindowDocument"))) {
    const auto it = FDocumentsMapping.find(entry);
    const std::shared_ptr<IDocument> document =
        it != FDocumentsMapping.end() ? FMenuStatus->Documents()->Get(it->second) : nullptr;
    // A document without data is treated the same as a missing one.
    if (!document || !document->Data()) {
      entry->setText(QStringLiteral("---"));
      entry->setEnabled(false);
      continue;
    }
    entry->setText(Q(ExtractFileName(document->Data()->FileName())));
    // Only the active document is checked; with no active document, none are.
    entry->setChecked(active && active->ID() == document->ID());
    entry->setEnabled(Enabled);
  }
}

void TMenuHelperWindowItem::BuildLayoutEntries(QAction* Anchor) {
  FPalettesLayoutsMapping.clear();
  if (!Anchor) return;
  const auto layouts = FPalettesLayoutLibrary->Items();
  if (layouts.empty()) {
    Anchor->setVisible(false);
    return;
  }
  QMenu* menu = ParentMenuOf(Anchor);
  for (size_t i = 0; i < layouts.size(); ++i) {
    // The name hashes the layout's UTF-16 name, so it does not change between runs; the test
    // computes the same hash to find the entry.
    const uint32_t hash = SuperFastHash(Q(layouts[i]->GetName()).toStdU16String());
    auto* entry = new TQDLMenuItem(QString(), menu);
    entry->setObjectName(Q(UniqueName(Format("MenuWindowPalettesLayout%s", std::to_string(hash)))));
    entry->setData(int(i));
    entry->SetShortCutMode(TShortCutMode::Dynamic);
    entry->SetOnClick([this](TQDLMenuItem* Sender) {
      const auto it = FPalettesLayoutsMapping.find(Sender);
      if (it == FPalettesLayoutsMapping.end()) return;
      const TGUID id = it->second;
      // The layout is looked up again by id inside the command, so one deleted in the meantime is
      // skipped. A layout without data makes LoadFrom receive null.
      FCommandFactory->Execute(false, [this, id] {
        const auto layout = FPalettesLayoutLibrary->GetItem(id);
        if (!layout) return;
        const std::optional<TPalettesLayoutData> data = layout->GetData();
        FPalettes->LoadFrom(data ? &*data : nullptr);
      });
    });
    menu->addAction(entry);
    FPalettesLayoutsMapping[entry] = layouts[i]->Id();
  }
  Anchor->setVisible(true);
}

void TMenuHelperWindowItem::RebuildLayoutEntries(QAction* Anchor) {
  FreeEntries(FPalettesLayoutsMapping);
  BuildLayoutEntries(Anchor);
}

void TMenuHelperWindowItem::UpdateLayoutEntries(QAction* Anchor) {
  for (QAction* entry : ItemsWithPrefix(ParentMenuOf(Anchor), QStringLiteral("MenuWindowPalettesLayout"))) {
    const auto it = FPalettesLayoutsMapping.find(entry);
    const auto layout = it != FPalettesLayoutsMapping.end() ? FPalettesLayoutLibrary->GetItem(it->second) : nullptr;
    // An entry whose layout is gone reads "---", but unlike palette and document entries its
    // enabled state is left as it is.
    entry->setText(layout ? Q(FLocalization->TranslatePreset(layout->GetName())) : QStringLiteral("---"));
  }
}

}  // namespace velvorin
