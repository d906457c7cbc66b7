/*
 * Builds the right-click menus of the preset boxes from tables of rows. PresetMenuRows returns
 * each kind's table, and the menu class turns every row into a menu item, a separator or a
 * submenu. Each row's click, enabled and checked functions receive the menu and work on its active
 * item through the shared services. Clicks are wrapped by Run, so the owning box's drop-down
 * closes before the operation runs through the command factory. The menu recomputes enabled and
 * checked states each time it is about to open.
 */
#include "ui/dialogs/presets/PresetPopupMenus.h"

#include <QCursor>
#include <optional>

#include "commands/interfaces/Command.h"
#include "commands/PresetEditCommands.h"
#include "document/DocumentData.h"
#include "platform/Format.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/dialogs/interfaces/PresetImport.h"

namespace velvorin {

namespace {

using TMenu = TPresetManagerBasePopupMenu;
using TSel = TPresetManagerSelector;
using TArrange = TPresetLibraryArrangePosition;

// Variant and Category have no library here, so ActiveItem reads the brush library for those
// selectors itself.
IPresetLibraryBase* LibraryOf(IPresets& Presets, TSel Selector) {
  switch (Selector) {
    case TSel::Captured: return Presets.Captured().get();
    case TSel::Paper: return Presets.Paper().get();
    case TSel::Imagestamp: return Presets.Imagestamp().get();
    case TSel::Gradient: return Presets.Gradient().get();
    case TSel::CustomShape: return Presets.CustomShape().get();
    default: return nullptr;
  }
}

// Custom shapes and categories have no export kind, so the Export click does nothing for them.
std::optional<TPresetsExporterPreset> ExportKind(TSel Selector) {
  switch (Selector) {
    case TSel::Captured: return TPresetsExporterPreset::Captured;
    case TSel::Paper: return TPresetsExporterPreset::Paper;
    case TSel::Imagestamp: return TPresetsExporterPreset::Imagestamp;
    case TSel::Gradient: return TPresetsExporterPreset::Gradient;
    case TSel::Variant: return TPresetsExporterPreset::Brush;
    default: return std::nullopt;
  }
}

}  // namespace

TCustomPaletteAction PresetPaletteAction(TPresetManagerSelector Selector) {
  switch (Selector) {
    case TSel::Captured: return TCustomPaletteAction::SelectCaptured;
    case TSel::Paper: return TCustomPaletteAction::SelectPaper;
    case TSel::Imagestamp: return TCustomPaletteAction::SelectImagestamp;
    case TSel::Gradient: return TCustomPaletteAction::SelectGradient;
    case TSel::Variant: return TCustomPaletteAction::SelectBrush;
    default: return TCustomPaletteAction::None;
  }
}

namespace {

// Row captions pass through here, including the "-" of separators. Without a localization service
// they stay as written.
std::string Translate(const TMenu& Menu, const std::string& Text) {
  return Menu.Services().Localization ? Menu.Services().Localization->TranslateText(Text) : Text;
}

// --- clicks: each hands the active preset to its kind's service ---

void Rename(TMenu& M) {
  // Brush menus have no item helper, so this does nothing for them. They use the brush helper rows
  // instead.
  if (IPresetManagerItemHelper* helper = M.ItemHelper()) helper->Rename(M.ActiveItem());
}
void Delete(TMenu& M) {
  if (IPresetManagerItemHelper* helper = M.ItemHelper()) helper->Delete(M.ActiveItem());
}
// Without a helper the answer is false, so the row shows disabled.
bool CanRename(TMenu& M) {
  IPresetManagerItemHelper* helper = M.ItemHelper();
  return helper && helper->CanRename(M.ActiveItem());
}
bool CanDelete(TMenu& M) {
  IPresetManagerItemHelper* helper = M.ItemHelper();
  return helper && helper->CanDelete(M.ActiveItem());
}

// Custom shape and category menus also fall into the default branch, but their tables have no
// capture row.
bool CanCapture(TMenu& M) {
  const auto& s = M.Services();
  switch (M.Selector()) {
    case TSel::Paper: return s.Paper && s.Paper->CanCapture();
    case TSel::Imagestamp: return s.Imagestamp && s.Imagestamp->CanCapture();
    case TSel::Gradient: return s.Gradient && s.Gradient->CanCapture();
    default: return s.Captured && s.Captured->CanCapture();  // the brush menu captures tips too
  }
}

// Dispatches on the same selectors as CanCapture, so a row is enabled only when the service it
// would call exists.
void Capture(TMenu& M) {
  const auto& s = M.Services();
  switch (M.Selector()) {
    case TSel::Paper: if (s.Paper) s.Paper->Capture(); break;
    case TSel::Imagestamp: if (s.Imagestamp) s.Imagestamp->Capture(); break;
    case TSel::Gradient: if (s.Gradient) s.Gradient->Capture(); break;
    default: if (s.Captured) s.Captured->Capture(); break;
  }
}

// Nothing happens when no preset is active. The new name counts one past the document counter:
// with NewCount() at 4 the name is "Untitled 5".
void EditPreset(TMenu& Menu, TEditPresetPreset Preset) {
  const TGUID id = Menu.ActiveItem();
  if (id == TGUID{}) return;
  const std::string name =
      FormatTranslated(Translate(Menu, "Untitled %d"), "Untitled %d", TDocumentData::NewCount() + 1);
  // The option lets the command run even while user interaction is otherwise blocked.
  if (Menu.Services().Commands)
    Menu.Services().Commands->Execute("EditPreset", std::make_unique<TEditPresetCommandParameter>(name, Preset, id),
                                      TCommandOptions{TCommandOption::IgnoreBlockedUserInteraction});
}

// Runs only when the kind has an export kind and the import/export service is present.
void Export(TMenu& M) {
  const auto kind = ExportKind(M.Selector());
  if (kind && M.Services().ImportExport) M.Services().ImportExport->ExportPreset(*kind, M.ActiveItem());
}

// Custom shapes and categories map to the None action.
void AsCommand(TMenu& M) {
  if (M.Services().CustomPalettes) M.Services().CustomPalettes->AddCommand(PresetPaletteAction(M.Selector()));
}

// After setting the style on the box, the style the box ended up with is read back, so the stored
// style matches what is shown. Without a combo box the requested style is stored as is.
void SetViewStyle(TMenu& Menu, TSel Selector, TQDLPresetViewStyle Style) {
  if (TQDLPresetComboBox* box = Menu.GetPresetComboBox()) {
    box->SetStyle(Style);
    Style = box->Style();
  }
  Menu.SelectorHelper().SetStyle(Selector, Style);
}

// A brush operation on the active variant (or, with Category, the active category).
template <class TAction>
auto OnBrushes(TAction Action, bool Category = false) {
  // Action and Category are copied into the closure. With Category set, the brush helper gets the
  // active category instead of the active variant.
  return [Action, Category](TMenu& M) {
    if (const auto& helper = M.Services().Brushes) Action(*helper, Category ? M.ActiveCategory() : M.ActiveItem());
  };
}
template <class TTest>
auto BrushTest(TTest Test, bool Category = false) {
  // Gives false when no brush helper is present, which disables the row.
  return [Test, Category](TMenu& M) {
    const auto& helper = M.Services().Brushes;
    return helper && Test(*helper, Category ? M.ActiveCategory() : M.ActiveItem());
  };
}

// --- rows ---

// Every row that starts an operation runs it through the menu's Execute wrapper.
std::function<void(TMenu&)> Run(std::function<void(TMenu&)> Action) {
  // The inner lambda holds the menu by reference and the action by copy. Execute closes the
  // drop-down before calling it.
  return [Action](TMenu& M) { M.Execute([&M, Action] { Action(M); }); };
}

// The row has no enabled rule and is always checkable. A non-empty Submenu places it under the
// submenu row of that key.
TPresetMenuRow StyleRow(const std::string& Key, const char* Caption, TSel Selector, TQDLPresetViewStyle Style,
                        const std::string& Submenu = {}) {
  return {Key, Caption, [Selector, Style](TMenu& M) { SetViewStyle(M, Selector, Style); }, nullptr,
          [Selector, Style](TMenu& M) {
            // For example, in the paper menu with a stored style of Detailed, "Thumbnail" is
            // checked and "List" is not. In the variant menu Detailed checks only "Stroke
            // Thumbnail".
            const TQDLPresetViewStyle current = M.SelectorHelper().GetStyle(Selector);
            // Two-style menus check "Thumbnail" whenever "List" is not.
            if (Selector != TSel::Variant && Style == TQDLPresetViewStyle::Icons) return current != TQDLPresetViewStyle::List;
            return current == Style;
          },
          Submenu};
}

// The "-" caption makes AddRow mark the item as a separator. Separators are never turned into
// submenus even though they have no click.
TPresetMenuRow Separator(const std::string& Key) { return {Key, "-", nullptr, nullptr, nullptr}; }

// Not wrapped in Run, so the command is issued with an empty parameter and without closing the
// drop-down first.
TPresetMenuRow ManagerRow(const std::string& Key) {
  return {Key, "Preset Manager...",
          [](TMenu& M) {
            if (M.Services().Commands)
              M.Services().Commands->Execute(std::string("ShowPresetManager"), std::unique_ptr<TCommandParameter>());
          },
          nullptr, nullptr};
}

TPresetMenuRow ImportRow(const std::string& Key, const std::string& Caption) {
  return {Key, Caption, Run([](TMenu& M) {
            if (M.Services().ImportExport) M.Services().ImportExport->ImportPresets();
          }),
          nullptr, nullptr};
}

// Enabled only while a custom palettes service is present.
TPresetMenuRow AsCommandRow(const std::string& Key, const std::string& Caption) {
  return {Key, Caption, Run(AsCommand), [](TMenu& M) { return bool(M.Services().CustomPalettes); }, nullptr};
}

// The layout the captured, paper and image stamp menus share.
std::vector<TPresetMenuRow> ItemKindRows(TSel S, const std::string& P, const char* Title,
                                         std::vector<TPresetMenuRow> Third, TEditPresetPreset Edit) {
  // Keys join the prefix and a suffix, e.g. "MenuPaper" and "Capture" give "MenuPaperCapture". The
  // menu's item map is keyed by these strings.
  const auto key = [&P](const char* Suffix) { return P + Suffix; };
  // The captured menu reads "Capture Brush..." while the others use their title, e.g. "Capture
  // Paper...".
  std::vector<TPresetMenuRow> rows = {
      {key("Capture"), Format("Capture %s...", S == TSel::Captured ? "Brush" : Title), Run(Capture), CanCapture,
       nullptr},
      {key("Edit"), Format("Edit %s", Title), Run([Edit](TMenu& M) { EditPreset(M, Edit); }), nullptr, nullptr}};
  // Kind-specific rows sit right after Edit and before the view styles.
  for (auto& row : Third) rows.push_back(row);
  const std::vector<TPresetMenuRow> rest = {
      Separator(key("Separator1")),
      StyleRow(key("ListStyle"), "List", S, TQDLPresetViewStyle::List),
      StyleRow(key("IconStyle"), "Thumbnail", S, TQDLPresetViewStyle::Icons),
      Separator(key("Separator2")),
      {key("Rename"), Format("Rename %s...", Title), Run(Rename), CanRename, nullptr},
      {key("Delete"), Format("Delete %s", Title), Run(Delete), CanDelete, nullptr},
      AsCommandRow(key("AsCommand"), Format("%s as Command...", Title)),
      Separator(key("Separator3")),
      ManagerRow(key("Manager")),
      Separator(key("Separator4")),
      ImportRow(key("Import"), Format("Import %s...", Title)),
      {key("Export"), Format("Export %s...", Title), Run(Export), nullptr, nullptr}};
  // The shared tail follows, so every item kind ends with rename, delete, manager, import and
  // export in the same order.
  rows.insert(rows.end(), rest.begin(), rest.end());
  return rows;
}

}  // namespace

// A table's row order is the menu's item order.
std::vector<TPresetMenuRow> PresetMenuRows(TPresetManagerSelector Selector) {
  using V = TQDLPresetViewStyle;
  using B = IPresetManagerBrushesHelper;
  switch (Selector) {
    case TSel::Captured:
      return ItemKindRows(Selector, "MenuCaptured", "Captured",
                          {{"MenuCapturedGenerate", "Generate Captured...", Run([](TMenu& M) {
                              if (M.Services().Captured) M.Services().Captured->Generate();
                            }),
                            nullptr, nullptr}},
                          TEditPresetPreset::Captured);
    case TSel::Paper:
      return ItemKindRows(Selector, "MenuPaper", "Paper",
                          {{"MenuPaperSave", "Save Paper...", Run([](TMenu& M) {
                              if (M.Services().Paper) M.Services().Paper->SaveAs(M.ActiveItem());
                            }),
                            nullptr, nullptr}},
                          TEditPresetPreset::Paper);
    case TSel::Imagestamp:
      // Image stamps add no kind-specific rows to the shared layout.
      return ItemKindRows(Selector, "MenuImagestamp", "Imagestamp", {}, TEditPresetPreset::Imagestamp);
    case TSel::Gradient: {
      // The callers' lambdas capture nothing, so they convert to the plain function pointer this
      // helper takes.
      const auto gradient = [](void (*Action)(IPresetManagerGradientHelper&, const TGUID&)) {
        return Run([Action](TMenu& M) {
          if (M.Services().Gradient) Action(*M.Services().Gradient, M.ActiveItem());
        });
      };
      // Gradients keep their own layout: the map row sits next to capture, and edit and save
      // follow the view styles.
      return {{"MenuGradientCapture", "Capture Gradient...", Run(Capture), CanCapture, nullptr},
              {"MenuGradientMap", "Map Gradient",
               gradient([](IPresetManagerGradientHelper& H, const TGUID& Id) { H.Map(Id); }),
               [](TMenu& M) { return M.Services().Gradient && M.Services().Gradient->CanMap(); }, nullptr},
              Separator("MenuGradientSeparator1"),
              StyleRow("MenuGradientListStyle", "List", Selector, V::List),
              StyleRow("MenuGradientIconStyle", "Thumbnail", Selector, V::Icons),
              Separator("MenuGradientSeparator2"),
              {"MenuGradientEdit", "Edit Gradient...",
               gradient([](IPresetManagerGradientHelper& H, const TGUID& Id) { H.Edit(Id); }), nullptr, nullptr},
              {"MenuGradientSave", "Save Gradient...",
               gradient([](IPresetManagerGradientHelper& H, const TGUID& Id) { H.SaveAs(Id); }), nullptr, nullptr},
              Separator("MenuGradientSeparator3"),
              {"MenuGradientRename", "Rename Gradient...", Run(Rename), CanRename, nullptr},
              {"MenuGradientDelete", "Delete Gradient", Run(Delete), CanDelete, nullptr},
              AsCommandRow("MenuGradientAsCommand", "Gradient as Command..."),
              Separator("MenuGradientSeparator4"),
              ManagerRow("MenuGradientManager"),
              Separator("MenuGradientSeparator5"),
              ImportRow("MenuGradientImport", "Import Gradient..."),
              {"MenuGradientExport", "Export Gradient...", Run(Export), nullptr, nullptr}};
    }
    // Custom shapes have no capture, edit, as-command or export rows.
    case TSel::CustomShape:
      return {StyleRow("MenuCustomShapeListStyle", "List", Selector, V::List),
              StyleRow("MenuCustomShapeIconStyle", "Thumbnail", Selector, V::Icons),
              Separator("MenuCustomShapeSeparator1"),
              {"MenuCustomShapeRename", "Rename Custom Shape...", Run(Rename), CanRename, nullptr},
              {"MenuCustomShapeDelete", "Delete Custom Shape", Run(Delete), CanDelete, nullptr},
              Separator("MenuCustomShapeSeparator2"),
              ManagerRow("MenuCustomShapeManager"),
              Separator("MenuCustomShapeSeparator3"),
              ImportRow("MenuCustomShapeImport", "Import Custom Shape...")};
    // A row with no click and a non-separator caption, such as "Category View", becomes a submenu.
    // The rows naming it in Submenu must come after it, or they land on the top level. The
    // category rows act on the active category, and "Restore All Default Variants" ignores the id
    // it is given.
    case TSel::Variant:
      return {{"MenuBrushCapture", "Capture Brush...", Run(Capture), CanCapture, nullptr},
              Separator("MenuBrushSeparator1"),
              {"MenuBrushSaveVariant", "Save Variant...",
               Run(OnBrushes([](B& H, const TGUID& Id) { H.SaveVariantAs(Id); })), nullptr, nullptr},
              {"MenuBrushRenameVariant", "Rename Variant...",
               Run(OnBrushes([](B& H, const TGUID& Id) { H.RenameVariant(Id); })),
               BrushTest([](B& H, const TGUID& Id) { return H.CanRename(Id); }), nullptr},
              {"MenuBrushDeleteVariant", "Delete Variant",
               Run(OnBrushes([](B& H, const TGUID& Id) { H.DeleteVariant(Id); })),
               BrushTest([](B& H, const TGUID& Id) { return H.CanDelete(Id); }), nullptr},
              {"MenuBrushSetDefaultVariant", "Set Default Variant",
               Run(OnBrushes([](B& H, const TGUID& Id) { H.SetDefaultVariant(Id); })),
               BrushTest([](B& H, const TGUID& Id) { return H.CanSave(Id); }), nullptr},
              AsCommandRow("MenuBrushVariantAsCommand", "Variant as Command..."),
              Separator("MenuBrushSeparator2"),
              {"MenuBrushRenameCategory", "Rename Category...",
               Run(OnBrushes([](B& H, const TGUID& Id) { H.RenameCategory(Id); }, true)),
               BrushTest([](B& H, const TGUID& Id) { return H.CanRename(Id); }, true), nullptr},
              {"MenuBrushDeleteCategory", "Delete Category",
               Run(OnBrushes([](B& H, const TGUID& Id) { H.DeleteCategory(Id); }, true)),
               BrushTest([](B& H, const TGUID& Id) { return H.CanDelete(Id); }, true), nullptr},
              Separator("MenuBrushSeparator3"),
              {"MenuBrushCategoryView", "Category View", nullptr, nullptr, nullptr},
              StyleRow("MenuBrushCategoryListStyle", "List", TSel::Category, V::List, "MenuBrushCategoryView"),
              StyleRow("MenuBrushCategoryIconStyle", "Thumbnail", TSel::Category, V::Icons, "MenuBrushCategoryView"),
              {"MenuBrushVariantView", "Variant View", nullptr, nullptr, nullptr},
              StyleRow("MenuBrushVariantListStyle", "List", TSel::Variant, V::List, "MenuBrushVariantView"),
              StyleRow("MenuBrushVariantIconStyle", "Thumbnail", TSel::Variant, V::Icons, "MenuBrushVariantView"),
              StyleRow("MenuBrushVariantDetailedStyle", "Stroke Thumbnail", TSel::Variant, V::Detailed,
                       "MenuBrushVariantView"),
              Separator("MenuBrushSeparator4"),
              {"MenuBrushRestoreDefaultVariant", "Restore Default Variant",
               Run(OnBrushes([](B& H, const TGUID& Id) { H.RestoreDefaultVariant(Id); })), nullptr, nullptr},
              {"MenuBrushRestoreAllDefaultVariants", "Restore All Default Variants",
               Run(OnBrushes([](B& H, const TGUID&) { H.RestoreAllDefaultVariants(); })), nullptr, nullptr},
              Separator("MenuBrushSeparator5"),
              ManagerRow("MenuBrushManager"),
              Separator("MenuBrushSeparator6"),
              ImportRow("MenuBrushImport", "Import Brush..."),
              {"MenuBrushExport", "Export Brush...", Run(Export), nullptr, nullptr}};
    // The category list has no menu of its own.
    case TSel::Category:
      return {};
  }
  return {};
}

TPresetManagerBasePopupMenu::TPresetManagerBasePopupMenu(TPresetManagerSelector Selector,
                                                         IPresetManagerSelectorHelper& SelectorHelper,
                                                         TPresetMenuServices Services)
    : FSelector(Selector), FSelectorHelper(SelectorHelper), FServices(std::move(Services)) {
  // For example, "PresetMenu" followed by the selector's enum name.
  setObjectName(QString::fromStdString("PresetMenu" + EnumName(Selector)));
  // The rows are stored so UpdateItems can run their rules later. Items are added in table order,
  // which submenus rely on.
  FRows = PresetMenuRows(Selector);
  for (const TPresetMenuRow& row : FRows) AddRow(row);
  // Enabled and checked states are recomputed each time the menu is about to open, so they follow
  // the current active item and tool state.
  SetOnCanPopup([this](TQDLPopupMenu*, bool& CanPopup) {
    UpdateItems();
    CanPopup = true;
  });
}

// A Submenu key that names no submenu created so far puts the row on the top level.
void TPresetManagerBasePopupMenu::AddRow(const TPresetMenuRow& Row) {
  QMenu* parent = this;
  if (!Row.Submenu.empty()) {
    auto it = FSubmenus.find(Row.Submenu);
    if (it != FSubmenus.end()) parent = it->second;
  }
  auto* item = new TQDLMenuItem(QString::fromStdString(Translate(*this, Row.Caption)), parent);
  item->setObjectName(QString::fromStdString(Row.Key));
  if (Row.Caption == "-") item->setSeparator(true);
  if (Row.Checked) item->setCheckable(true);
  // For example, "Category View" has no click, so it gets a popup menu owned by this menu and
  // keyed by its own key.
  const bool opensSubmenu = !Row.Click && Row.Caption != "-";
  if (opensSubmenu) {
    auto* submenu = new TQDLPopupMenu(this);
    item->SetSubMenu(submenu);
    FSubmenus[Row.Key] = submenu;
  }
  // The row's click is copied into the connection, so the row itself is not referenced later.
  if (Row.Click) {
    const auto click = Row.Click;
    connect(item, &QAction::triggered, this, [this, click] { click(*this); });
  }
  parent->addAction(item);
  // FKeys keeps insertion order and FItems gives lookup by key.
  FItems[Row.Key] = item;
  FKeys.push_back(Row.Key);
}

TQDLMenuItem* TPresetManagerBasePopupMenu::Item(const std::string& Key) const {
  auto it = FItems.find(Key);
  return it == FItems.end() ? nullptr : it->second;
}

// Null when no component is set or the component is not a preset combo box, for example the brush
// selector.
TQDLPresetComboBox* TPresetManagerBasePopupMenu::GetPresetComboBox() const {
  return qobject_cast<TQDLPresetComboBox*>(FPopupComponent);
}

void TPresetManagerBasePopupMenu::CloseDropDown() {
  if (TQDLPresetComboBox* box = GetPresetComboBox()) box->CloseDropDown();
}

// Without a command factory the action runs directly.
void TPresetManagerBasePopupMenu::Execute(std::function<void()> Action) {
  CloseDropDown();
  if (FServices.Commands)
    FServices.Commands->Execute(false, Action);
  else
    Action();
}

// Separators are skipped. Rows without an enabled rule, including submenu holders, count as
// enabled unless a tool is busy.
void TPresetManagerBasePopupMenu::UpdateItems() {
  const bool toolBusy = FServices.ToolInUse && FServices.ToolInUse();
  for (const TPresetMenuRow& row : FRows) {
    TQDLMenuItem* item = Item(row.Key);
    if (!item || item->isSeparator()) continue;
    if (row.Checked) item->setChecked(row.Checked(*this));
    const bool enabled = !row.Enabled || row.Enabled(*this);
    // While a tool is painting every item is disabled, whatever its own rule says.
    item->setEnabled(enabled && !toolBusy);
  }
}

// The base call returns once the menu has closed, and only then is the drop-down closed.
void TPresetManagerBasePopupMenu::Popup(int X, int Y) {
  TQDLPopupMenu::Popup(X, Y);
  CloseDropDown();
}

// For the Category selector this also returns the active variant. ActiveCategory gives the
// category.
TGUID TPresetManagerBasePopupMenu::ActiveItem() const {
  if (!FServices.Presets) return {};
  if (FSelector == TSel::Variant || FSelector == TSel::Category) {
    const auto brushes = FServices.Presets->Brushes();
    return brushes ? brushes->GetActiveVariant() : TGUID{};
  }
  IPresetLibraryBase* library = LibraryOf(*FServices.Presets, FSelector);
  return library ? library->GetActiveItem() : TGUID{};
}

// Brush menus get null here and use the brush helper through Services().Brushes.
IPresetManagerItemHelper* TPresetManagerBasePopupMenu::ItemHelper() const {
  switch (FSelector) {
    case TSel::Captured: return FServices.Captured.get();
    case TSel::Paper: return FServices.Paper.get();
    case TSel::Imagestamp: return FServices.Imagestamp.get();
    case TSel::Gradient: return FServices.Gradient.get();
    case TSel::CustomShape: return FServices.CustomShape.get();
    default: return nullptr;
  }
}

// An empty id when presets or the brush library are missing.
TGUID TPresetManagerBasePopupMenu::ActiveCategory() const {
  const auto brushes = FServices.Presets ? FServices.Presets->Brushes() : nullptr;
  return brushes ? brushes->GetActiveCategory() : TGUID{};
}

}  // namespace velvorin
