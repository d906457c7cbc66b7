/*
 * Creates and maintains main-menu entries for the plug-ins in the plug-in host's registry. The
 * Build functions add entries under a root item, register them with TPluginMenuItems by menu path,
 * and record the Filter menu and its group sub-menus. UpdateEntries and UpdateFilterEntries later
 * enable these entries based on the interface lock, the active layer and each filter's colour
 * modes. Each entry stores its plug-in name as data, so a click resolves it through ItemOf, checks
 * the lock through the shared status and runs the plug-in through the command factory. A
 * successful filter run from the Filter menu is kept so ExecuteLastFilter can repeat it silently.
 */
#include "ui/mainwindow/menus/MenuHelperPlugin.h"

#include <QMenu>
#include <algorithm>
#include <array>

#include "commands/DocumentLifecycleCommands.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "pluginhost/host/PluginMenuItems.h"
#include "services/Hash.h"
#include "ui/controls/MenuItem.h"
#include "ui/mainwindow/menus/MainMenu.h"

namespace velvorin {

namespace {

using O = TApplyFilterCommandOption;

// Options of filters that change the active layer; also the fallback for a path text that matches
// no fixed path.
const TApplyFilterCommandOptions LayerFilterOptions = {O::SetModified,     O::NeedsDocument,    O::CheckCapability,
                                                       O::CreateUndo,      O::ConvertTextLayer, O::ApplySelection,
                                                       O::CheckLayerMemory};

struct TPathInfo {
  const char* Text;
  TApplyFilterCommandOptions Options;
};

// Indexed by TPluginMenuPath, so the order must follow that enum: Document maps to MENUPATH_IMAGE
// and Adjustments to MENUPATH_IMAGEADJUSTMENTS. Import, View and Help get an empty option set.
const std::array<TPathInfo, 11>& PathInfos() {
  static const std::array<TPathInfo, 11> infos = {{
      {"MENUPATH_FILE", {O::NeedsDocument, O::CheckCapability}},
      {"MENUPATH_IMPORT", {}},
      {"MENUPATH_EXPORT", {O::NeedsDocument, O::CheckCapability}},
      {"MENUPATH_EDIT", {O::NeedsDocument, O::CheckCapability}},
      {"MENUPATH_IMAGE", {O::NeedsDocument, O::CheckCapability, O::CreateUndo}},
      {"MENUPATH_IMAGEADJUSTMENTS", LayerFilterOptions},
      {"MENUPATH_LAYER", LayerFilterOptions},
      {"MENUPATH_SELECT",
       {O::SetModified, O::NeedsDocument, O::CheckCapability, O::CreateUndo, O::CheckSelectionMemory}},
      {"MENUPATH_FILTER", LayerFilterOptions},
      {"MENUPATH_VIEW", {}},
      {"MENUPATH_HELP", {}},
  }};
  return infos;
}

// Indexed by TPluginMenuDefaultFilterPath, in the order of that enum's names.
constexpr std::array<const char*, 8> DefaultFilterPathTexts = {
    "MENUPATH_FILTERRENDER",  "MENUPATH_FILTERSHARPEN", "MENUPATH_FILTERSTYLIZE", "MENUPATH_FILTERNOISE",
    "MENUPATH_FILTERTEXTURE", "MENUPATH_FILTERDISTORT", "MENUPATH_FILTERBLUR",    "MENUPATH_FILTEROTHER"};

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// Runs BeginUpdate and EndUpdate of a menu bracket: Qt menus need none, but the
// entries must not show half-built, so the menu is hidden from updates meanwhile.
class TMenuUpdate {
 public:
  explicit TMenuUpdate(QMenu* Menu) : FMenu(Menu) {
    if (FMenu) FMenu->setUpdatesEnabled(false);
  }
  ~TMenuUpdate() {
    if (FMenu) FMenu->setUpdatesEnabled(true);
  }

 private:
  QMenu* FMenu;
};

}  // namespace

// The enum value is used directly as an index; both the enum and PathInfos have eleven members in
// the same order.
std::string PluginMenuPathText(TPluginMenuPath Path) { return PathInfos()[static_cast<size_t>(Path)].Text; }

std::string PluginMenuPathText(TPluginMenuDefaultFilterPath Path) {
  return DefaultFilterPathTexts[static_cast<size_t>(Path)];
}

TApplyFilterCommandOptions PluginMenuFilterOptions(const std::string& PathText) {
  for (const TPathInfo& info : PathInfos())
    if (PathText == info.Text) return info.Options;
  return LayerFilterOptions;
}

std::string PluginNameKey(const std::string& Text) {
  // The text is converted to UTF-16 before hashing, so the same name gives the same key in every
  // run.
  return std::to_string(XXHash64(QString::fromStdString(Text).toStdU16String()));
}

bool PluginSupportsLayer(const TPixelLayer& Layer, TPluginColorModes Modes) {
  // Each format is matched to the mode of the same channels and depth, taking the impasto variant
  // when the layer has impasto; for example, an RGBA8 layer with impasto needs RGBAImpasto8.
  // Formats other than these four accept every filter.
  const bool impasto = Layer.HasImpasto();
  using M = TPluginColorMode;
  switch (Layer.Pixel()->ColorFormat()) {
    case TTesselColorFormat::RGB8:
      return Modes.Contains(impasto ? M::RGBImpasto8 : M::RGB8);
    case TTesselColorFormat::RGBA8:
      return Modes.Contains(impasto ? M::RGBAImpasto8 : M::RGBA8);
    case TTesselColorFormat::RGB16:
      return Modes.Contains(impasto ? M::RGBImpasto16 : M::RGB16);
    case TTesselColorFormat::RGBA16:
      return Modes.Contains(impasto ? M::RGBAImpasto16 : M::RGBA16);
    default:
      return true;
  }
}

TMenuHelperPlugin::TMenuHelperPlugin(std::shared_ptr<ICommandFactory> CommandFactory,
                                     std::shared_ptr<IPluginHost> PluginHost,
                                     std::shared_ptr<TPluginMenuItems> PluginMenuItems,
                                     std::shared_ptr<IDocuments> Documents, std::shared_ptr<ILocalization> Localization,
                                     std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<IMenuCommandStatus> MenuStatus)
    : FTranslateSource(MainFormTranslateSource()),
      FCommandFactory(std::move(CommandFactory)),
      FPluginHost(std::move(PluginHost)),
      FPluginMenuItems(std::move(PluginMenuItems)),
      FDocuments(std::move(Documents)),
      FLocalization(std::move(Localization)),
      FDialogs(std::move(Dialogs)),
      FMenuStatus(std::move(MenuStatus)) {}

std::string TMenuHelperPlugin::Translate(const std::string& Text) {
  return FLocalization ? FLocalization->Translate(Text, FTranslateSource) : Text;
}

std::vector<TPluginRegistryItem*> TMenuHelperPlugin::RegistryItems() const {
  TPluginRegistry* registry = FPluginHost ? FPluginHost->GetRegistry() : nullptr;
  // No host or no registry gives an empty list, and then every Build function creates nothing.
  return registry ? registry->GetAll() : std::vector<TPluginRegistryItem*>();
}

std::vector<TPluginRegistryItem*> TMenuHelperPlugin::FilterItems(const std::string& PathText) const {
  std::vector<TPluginRegistryItem*> items;
  for (TPluginRegistryItem* item : RegistryItems())
    if (item->Kind == TPluginKind::Filter && item->Entry(TPluginEntry::MenuPath) == PathText) items.push_back(item);
  return items;
}

TPluginRegistryItem* TMenuHelperPlugin::ItemOf(const QAction* Entry) const {
  TPluginRegistry* registry = FPluginHost ? FPluginHost->GetRegistry() : nullptr;
  if (!Entry || !registry) return nullptr;
  const std::string name = Entry->data().toString().toStdString();
  // The data is the registry name set when the entry was built; an entry without it, such as a
  // group item, maps to null.
  return name.empty() ? nullptr : registry->Get(name);
}

QAction* TMenuHelperPlugin::NewPathEntry(QMenu* Owner, TPluginMenuPath MenuPath, const TPluginRegistryItem& Item) {
  auto* entry = new TQDLMenuItem(Q(Item.Entry(TPluginEntry::MenuItem)), Owner);
  // The object name comes from the hashed plug-in name so that it stays the same across runs; the
  // data carries the plain name for ItemOf.
  entry->setObjectName(QStringLiteral("MenuPlugin") + Q(PluginNameKey(Item.Name)));
  entry->setData(Q(Item.Name));
  entry->SetShortCutMode(TShortCutMode::Dynamic);
  // The handlers capture a guarded pointer, so a deleted entry reaches them as null and leads to
  // no action.
  QPointer<QAction> self(entry);
  if (MenuPath == TPluginMenuPath::Import)
    entry->SetOnClick([this, self](TQDLMenuItem*) { MenuImportClick(self); });
  else
    entry->SetOnClick([this, self](TQDLMenuItem*) { MenuFilterClick(self); });
  return entry;
}

void TMenuHelperPlugin::AddEntries(QAction* RootMenu, TPluginMenuPath MenuPath, std::vector<TPluginRegistryItem*> Items,
                                   TPluginMenuBuildOptions Options) {
  // In append mode the entries go into the root's parent menu, each inserted right after the root,
  // so they are sorted descending to end up ascending: names B, A, C sort to C, B, A and give
  // root, A, B, C. Otherwise they are sorted ascending and added to the root's sub-menu.
  const bool append = Options.Contains(TPluginMenuBuildOption::Append);
  std::sort(Items.begin(), Items.end(), [append](const TPluginRegistryItem* A, const TPluginRegistryItem* B) {
    const std::string& a = A->Entry(TPluginEntry::MenuItem);
    const std::string& b = B->Entry(TPluginEntry::MenuItem);
    return append ? b < a : a < b;
  });
  for (const TPluginRegistryItem* item : Items) {
    QMenu* owner = append ? ParentMenuOf(RootMenu) : SubMenuOf(RootMenu);
    // A root with no target menu gets no entry built for that item.
    if (!owner) continue;
    QAction* entry = NewPathEntry(owner, MenuPath, *item);
    if (append)
      InsertAfter(RootMenu, entry);
    else
      owner->addAction(entry);
    // Registered under the path's enum name, which is how UpdateEntries finds them again.
    FPluginMenuItems->AddMenuItem(EnumName(MenuPath), item->Name, entry);
  }
  // HideEmpty hides the root itself when the path had no plug-ins.
  if (Options.Contains(TPluginMenuBuildOption::HideEmpty) && Items.empty()) RootMenu->setVisible(false);
}

bool TMenuHelperPlugin::BuildEntries(QAction* RootMenu, TPluginMenuPath MenuPath, TPluginMenuBuildOptions Options) {
  if (!RootMenu) return false;
  // Updates are held off on the menu that receives the entries: the sub-menu if the root has one,
  // else its parent.
  TMenuUpdate update(SubMenuOf(RootMenu) ? SubMenuOf(RootMenu) : ParentMenuOf(RootMenu));
  // For the Filter path, the menu holding the root is recorded; IsBelowFilterMenu uses it to
  // decide whether a run counts as the last filter.
  if (MenuPath == TPluginMenuPath::Filter) FFilterMenu = ParentMenuOf(RootMenu);
  const std::vector<TPluginRegistryItem*> items = FilterItems(PluginMenuPathText(MenuPath));
  AddEntries(RootMenu, MenuPath, items, Options);
  // True when the registry had matching plug-ins, whether or not each one found a target menu.
  return !items.empty();
}

void TMenuHelperPlugin::PlaceGroups(QAction* RootMenu, std::vector<QAction*> Groups) {
  // Sorted descending and each inserted right after the root, which leaves the groups in ascending
  // order below it, as in AddEntries.
  std::sort(Groups.begin(), Groups.end(), [](const QAction* A, const QAction* B) { return B->text() < A->text(); });
  for (QAction* group : Groups) InsertAfter(RootMenu, group);
}

bool TMenuHelperPlugin::BuildDefaultFilterEntries(QAction* RootMenu) {
  if (!RootMenu) return false;
  QMenu* menu = ParentMenuOf(RootMenu);
  if (!menu) return false;
  TMenuUpdate update(menu);
  FFilterMenu = menu;
  std::vector<QAction*> groups;
  bool any = false;
  // All eight groups are always created; HideEmpty hides those without plug-ins, and each group is
  // kept in FFilterGroupMenuItems for enabling and for IsBelowFilterMenu.
  for (size_t i = 0; i < DefaultFilterPathTexts.size(); ++i) {
    const auto path = static_cast<TPluginMenuDefaultFilterPath>(i);
    // The shown text is the translated enum name, such as Blur, while the object name uses the
    // fixed path text.
    auto* group = new TQDLMenuItem(Q(Translate(EnumName(path))), menu);
    group->setObjectName(QStringLiteral("MenuPluginDefault") + QString::fromLatin1(DefaultFilterPathTexts[i]));
    group->SetSubMenu(new TMainMenuPopup(menu));
    FFilterGroupMenuItems.emplace_back(group);
    const std::vector<TPluginRegistryItem*> items = FilterItems(DefaultFilterPathTexts[i]);
    AddEntries(group, TPluginMenuPath::Filter, items, {TPluginMenuBuildOption::HideEmpty});
    any = any || !items.empty();
    groups.push_back(group);
  }
  PlaceGroups(RootMenu, std::move(groups));
  return any;
}

bool TMenuHelperPlugin::BuildCustomFilterEntries(QAction* RootMenu) {
  if (!RootMenu) return false;
  QMenu* menu = ParentMenuOf(RootMenu);
  if (!menu) return false;
  TMenuUpdate update(menu);
  FFilterMenu = menu;
  std::vector<std::string> paths;
  for (const TPluginRegistryItem* item : RegistryItems()) {
    const std::string& path = item->Entry(TPluginEntry::MenuPath);
    // rfind at position 0 is a prefix test, so any path starting with MENUPATH_ gets no custom
    // group; repeated paths are kept only once.
    if (item->Kind != TPluginKind::Filter || path.rfind("MENUPATH_", 0) == 0) continue;
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  }
  std::vector<QAction*> groups;
  for (const std::string& path : paths) {
    // The custom path text is shown untranslated and also hashed for a stable object name.
    auto* group = new TQDLMenuItem(Q(path), menu);
    group->setObjectName(QStringLiteral("MenuPluginCustom") + Q(PluginNameKey(path)));
    group->SetShortCutMode(TShortCutMode::Dynamic);
    group->SetSubMenu(new TMainMenuPopup(menu));
    FFilterGroupMenuItems.emplace_back(group);
    AddEntries(group, TPluginMenuPath::Filter, FilterItems(path), {TPluginMenuBuildOption::HideEmpty});
    groups.push_back(group);
  }
  PlaceGroups(RootMenu, std::move(groups));
  return !paths.empty();
}

bool TMenuHelperPlugin::BuildAboutEntries(QAction* RootMenu) {
  QMenu* menu = SubMenuOf(RootMenu);
  if (!menu) return false;
  std::vector<TPluginRegistryItem*> items;
  for (TPluginRegistryItem* item : RegistryItems())
    if (!item->Entry(TPluginEntry::About).empty()) items.push_back(item);
  // Entries are sorted by their About text and appended in that order.
  std::sort(items.begin(), items.end(), [](const TPluginRegistryItem* A, const TPluginRegistryItem* B) {
    return A->Entry(TPluginEntry::About) < B->Entry(TPluginEntry::About);
  });
  for (const TPluginRegistryItem* item : items) {
    auto* entry = new TQDLMenuItem(Q(item->Entry(TPluginEntry::About)), menu);
    entry->setObjectName(QStringLiteral("MenuPluginAbout") + Q(PluginNameKey(item->Name)));
    entry->setData(Q(item->Name));
    QPointer<QAction> self(entry);
    entry->SetOnClick([this, self](TQDLMenuItem*) { MenuAboutClick(self); });
    menu->addAction(entry);
  }
  return !items.empty();
}

void TMenuHelperPlugin::UpdateEntries(TPluginMenuPath MenuPath, bool InterfaceBlocked, bool DefaultState,
                                      TPluginMenuUpdateOptions Options) {
  std::vector<QAction*> entries;
  // The entries registered by AddEntries are QActions stored as untyped pointers.
  for (void* item : FPluginMenuItems->GetMenuItems(EnumName(MenuPath))) entries.push_back(static_cast<QAction*>(item));
  UpdateEntries(entries, InterfaceBlocked, DefaultState, Options);
}

void TMenuHelperPlugin::UpdateEntries(const std::vector<QAction*>& MenuItems, bool InterfaceBlocked, bool DefaultState,
                                      TPluginMenuUpdateOptions Options) {
  const std::shared_ptr<IDocument> document = FDocuments ? FDocuments->GetActive() : nullptr;
  // The active layer is read once for all entries; without a document or layer, the colour checks
  // below are skipped.
  TPixelLayer* layer = document && document->Data() ? document->Data()->Layer()->Active() : nullptr;
  for (QAction* entry : MenuItems) {
    const TPluginRegistryItem* item = ItemOf(entry);
    if (!item || item->Name.empty()) continue;
    // A blocked interface disables every entry that has a plug-in and skips the host's update for
    // it.
    if (InterfaceBlocked) {
      entry->setEnabled(false);
      continue;
    }
    // With options given, an entry stays enabled only if the layer's style is one of those asked
    // for and the filter accepts its colour format; for example, with only ColorFormatPixel set, a
    // text layer disables it.
    if (!Options.Empty() && layer) {
      const bool pixel =
          Options.Contains(TPluginMenuUpdateOption::ColorFormatPixel) && layer->Style() == TLayerStyle::Pixel;
      const bool text =
          Options.Contains(TPluginMenuUpdateOption::ColorFormatText) && layer->Style() == TLayerStyle::Text;
      if (!((pixel || text) && PluginSupportsLayer(*layer, item->ColorModes))) {
        entry->setEnabled(false);
        continue;
      }
    }
    entry->setEnabled(DefaultState);
    FPluginHost->UpdateMenu(item->Name);
  }
}

void TMenuHelperPlugin::UpdateFilterEntries(bool InterfaceBlocked, bool DefaultState,
                                            TPluginMenuUpdateOptions Options) {
  // Deleted groups are skipped through the guarded pointer; groups get only the plain enabled
  // state, never the colour checks.
  for (const QPointer<QAction>& group : FFilterGroupMenuItems)
    if (group) group->setEnabled(InterfaceBlocked ? false : DefaultState);
  UpdateEntries(TPluginMenuPath::Filter, InterfaceBlocked, DefaultState, Options);
}

bool TMenuHelperPlugin::CanRunPlugin(const TPluginRegistryItem* Item) {
  if (!Item || Item->Name.empty()) return false;
  // Refreshing here judges the lock at click time rather than at the last menu opening;
  // ExecuteFilter also relies on it for IsLayerText.
  FMenuStatus->Update();
  return FMenuStatus->IsUnlocked();
}

void TMenuHelperPlugin::ExecuteFilter(const TPluginRegistryItem* Item, bool Silent, TCommandResult OnResult) {
  if (!CanRunPlugin(Item) || !FPluginHost->IsSupported(Item->Name)) return;
  TApplyFilterCommandOptions options = PluginMenuFilterOptions(Item->Entry(TPluginEntry::MenuPath));
  // The question only appears when the path's options include ConvertTextLayer and the active
  // layer is text; any answer but Yes cancels the run.
  if (options.Contains(O::ConvertTextLayer) && FMenuStatus->IsLayerText()) {
    const std::string question = FLocalization->TranslateText(
        "This text layer must be rasterized before proceeding. Its text will no longer be editable. Rasterize the "
        "text?");
    if (FDialogs->MessageBox(question, TQDLMsgDlgType::Warning, {TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) != mrYes)
      return;
  }
  // Only ExecuteLastFilter passes Silent as true.
  if (Silent) options.Include(O::Silent);
  FCommandFactory->Execute(FDocuments->GetActive(), CommandNameText(TCommandName::ApplyFilter),
                           std::make_unique<TApplyFilterCommandParameter>(Item->Name, options), TCommandOptions{},
                           std::move(OnResult));
}

bool TMenuHelperPlugin::IsBelowFilterMenu(const QAction* Entry) const {
  const QMenu* menu = ParentMenuOf(Entry);
  if (!menu) return false;
  // An entry is below the Filter menu when it sits directly in it or in one of the filter group
  // sub-menus.
  if (menu == FFilterMenu) return true;
  for (const QPointer<QAction>& group : FFilterGroupMenuItems)
    if (group && SubMenuOf(group) == menu) return true;
  return false;
}

void TMenuHelperPlugin::MenuFilterClick(QAction* Sender) {
  if (!Sender) return;
  const TPluginRegistryItem* item = ItemOf(Sender);
  const bool fromFilterMenu = IsBelowFilterMenu(Sender);
  ExecuteFilter(item, false, [this, item, fromFilterMenu](bool Success) {
    // Only a successful run from the Filter menu becomes the last filter; runs from other menus
    // leave the stored filter as it was.
    if (Success && fromFilterMenu) FLastFilterExecuted.store(item);
  });
}

void TMenuHelperPlugin::ExecuteLastFilter() {
  // The stored filter is cleared while the repeat runs and restored only on success, so a failed
  // or refused repeat leaves none; with none stored, ExecuteFilter returns at CanRunPlugin.
  const TPluginRegistryItem* item = FLastFilterExecuted.exchange(nullptr);
  ExecuteFilter(item, true, [this, item](bool Success) {
    if (Success) FLastFilterExecuted.store(item);
  });
}

void TMenuHelperPlugin::MenuImportClick(QAction* Sender) {
  const TPluginRegistryItem* item = ItemOf(Sender);
  if (!CanRunPlugin(item) || !FPluginHost->IsSupported(item->Name)) return;
  // Import runs without the active document, unlike a filter run.
  FCommandFactory->Execute(CommandNameText(TCommandName::ImportDocument),
                           std::make_unique<TImportDocumentCommandParameter>(item->Name), TCommandOptions{});
}

void TMenuHelperPlugin::MenuAboutClick(QAction* Sender) {
  const TPluginRegistryItem* item = ItemOf(Sender);
  if (!CanRunPlugin(item)) return;
  const std::string name = item->Name;
  // The host pointer and a copy of the name are captured, so the queued call does not read the
  // registry item later.
  FCommandFactory->Execute(true, [host = FPluginHost, name] { host->ShowAbout(name); });
}

}  // namespace velvorin
