#include "ui/dialogs/presets/PresetPopupMenus.h"

#include <QCursor>

#include "commands/interfaces/Command.h"
#include "commands/PresetEditCommands.h"
#include "commands/CaptureCommands.h"
#include "document/DocumentData.h"
#include "platform/Format.h"
#include "services/Common.h"
#include "presets/libraries/PresetId.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/dialogs/interfaces/PresetImport.h"

namespace velvorin {

namespace {

using TMenu = TPresetManagerBasePopupMenu;
using TSel = TPresetManagerSelector;

// The preset manager's page of a kind; Brushes for both brush lists.
TPresetManagerPage PageOf(TSel Selector) {
  switch (Selector) {
    case TSel::Captured: return TPresetManagerPage::Captured;
    case TSel::Paper: return TPresetManagerPage::Papers;
    case TSel::Imagestamp: return TPresetManagerPage::Imagestamps;
    case TSel::Gradient: return TPresetManagerPage::Gradients;
    default: return TPresetManagerPage::Brushes;
  }
}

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

// The lower-case kind name the texts use ("captured", "paper", ...).
const char* KindText(TSel Selector) {
  switch (Selector) {
    case TSel::Captured: return "captured";
    case TSel::Paper: return "paper";
    case TSel::Imagestamp: return "imagestamp";
    case TSel::Gradient: return "gradient";
    case TSel::CustomShape: return "custom shape";
    default: return "brush";
  }
}

std::string Translate(const TMenu& Menu, const std::string& Text) {
  return Menu.Services().Localization ? Menu.Services().Localization->TranslateText(Text) : Text;
}

// Name and read-only flag of an item of any item library.
struct TItemFacts {
  bool Exists = false;
  std::string Name;
  bool ReadOnly = true;
  size_t LibraryCount = 0;
};

template <class TLibrary>
TItemFacts FactsIn(TLibrary* Library, const TGUID& Id) {
  TItemFacts facts;
  if (!Library) return facts;
  facts.LibraryCount = Library->Items().size();
  if (const auto item = Library->GetItem(Id)) {
    facts.Exists = true;
    facts.Name = item->GetName();
    facts.ReadOnly = item->IsReadOnly();
  }
  return facts;
}

TItemFacts Facts(const TMenu& Menu, const TGUID& Id) {
  IPresets* presets = Menu.Services().Presets.get();
  if (!presets) return {};
  switch (Menu.Selector()) {
    case TSel::Captured: return FactsIn(presets->Captured().get(), Id);
    case TSel::Paper: return FactsIn(presets->Paper().get(), Id);
    case TSel::Imagestamp: return FactsIn(presets->Imagestamp().get(), Id);
    case TSel::Gradient: return FactsIn(presets->Gradient().get(), Id);
    case TSel::CustomShape: return FactsIn(presets->CustomShape().get(), Id);
    default: return {};
  }
}

bool CanRename(TMenu& Menu) {
  const TItemFacts facts = Facts(Menu, Menu.ActiveItem());
  return facts.Exists && !facts.ReadOnly;
}

// The last item of a library is never deleted.
bool CanDelete(TMenu& Menu) {
  const TItemFacts facts = Facts(Menu, Menu.ActiveItem());
  return facts.Exists && !facts.ReadOnly && facts.LibraryCount > 1;
}

bool NameTaken(const TMenu& Menu, const std::string& Name) {
  IPresets* presets = Menu.Services().Presets.get();
  const auto taken = [&](auto* Library) {
    if (!Library) return false;
    for (const auto& item : Library->Items())
      if (item->GetName() == Name) return true;
    return false;
  };
  switch (Menu.Selector()) {
    case TSel::Captured: return taken(presets->Captured().get());
    case TSel::Paper: return taken(presets->Paper().get());
    case TSel::Imagestamp: return taken(presets->Imagestamp().get());
    case TSel::Gradient: return taken(presets->Gradient().get());
    case TSel::CustomShape: return taken(presets->CustomShape().get());
    default: return false;
  }
}

void Tell(const TMenu& Menu, const std::string& Text) {
  if (Menu.Services().Questions.Tell) Menu.Services().Questions.Tell(Text);
}

// Asks for a name until it is free or the user cancels; empty on cancel.
std::string AskFreeName(const TMenu& Menu, const std::string& Caption, std::string Value) {
  const auto& ask = Menu.Services().Questions.AskName;
  if (!ask) return {};
  for (;;) {
    if (!ask(Translate(Menu, Caption), Value) || Value.empty()) return {};
    if (!NameTaken(Menu, Value)) return Value;
    Tell(Menu, Translate(Menu, Format("That %s already exists. Please choose a different name for this %s.",
                                      KindText(Menu.Selector()), KindText(Menu.Selector()))));
  }
}

void Rename(TMenu& Menu) {
  const TGUID id = Menu.ActiveItem();
  const TItemFacts facts = Facts(Menu, id);
  if (!facts.Exists || facts.ReadOnly) return;
  const std::string name = AskFreeName(Menu, Format("Rename %s", KindText(Menu.Selector())), facts.Name);
  if (name.empty()) return;
  if (Menu.Selector() == TSel::CustomShape) {
    if (const auto item = Menu.Services().Presets->CustomShape()->GetItem(id)) item->SetName(name);
    return;
  }
  Menu.Services().Model->Rename(PageOf(Menu.Selector()), id, name);
}

void Delete(TMenu& Menu) {
  const TGUID id = Menu.ActiveItem();
  const TItemFacts facts = Facts(Menu, id);
  if (!CanDelete(Menu)) return;
  const std::string source = Format("Delete the %s \"%%s\"?", KindText(Menu.Selector()));
  const std::string question = FormatTranslated(Translate(Menu, source), source.c_str(), facts.Name);
  if (Menu.Services().Confirm && !Menu.Services().Confirm(question)) return;
  if (IPresetLibraryBase* library = LibraryOf(*Menu.Services().Presets, Menu.Selector())) library->RemoveItem(id);
}

// A copy of the active item (read-only ones too) under a new name.
void SaveAs(TMenu& Menu) {
  const TGUID id = Menu.ActiveItem();
  const TItemFacts facts = Facts(Menu, id);
  if (!facts.Exists) return;
  const std::string name = AskFreeName(Menu, Format("Save %s", KindText(Menu.Selector())), facts.Name);
  if (name.empty()) return;
  const TPresetManagerPage page = PageOf(Menu.Selector());
  const TGUID copy = Menu.Services().Model->Duplicate(page, id);
  if (copy == TGUID{}) return;
  Menu.Services().Model->Rename(page, copy, name);
  if (IPresetLibraryBase* library = LibraryOf(*Menu.Services().Presets, Menu.Selector())) library->SetActiveItem(copy);
}

void RunCommand(TMenu& Menu, const std::string& Name, std::unique_ptr<TCommandParameter> Parameter) {
  if (Menu.Services().Commands) Menu.Services().Commands->Execute(Name, std::move(Parameter));
}

void Capture(TMenu& Menu) {
  const TSel kind = Menu.Selector();
  if (kind == TSel::Captured || kind == TSel::Variant) {
    std::string name = Translate(Menu, "New captured"), brushName;
    bool updateBrush = false, createBrush = false;
    const auto& save = Menu.Services().SaveCaptured;
    if (save ? !save(name, updateBrush, createBrush, brushName) : (name = AskFreeName(Menu, "Capture Brush", name)).empty())
      return;
    const auto brushes = Menu.Services().Presets->Brushes();
    RunCommand(Menu, "CaptureCaptured",
               std::make_unique<TCaptureCapturedCommandParameter>(name, updateBrush, createBrush,
                                                                  brushes ? brushes->GetActiveVariant() : TGUID{},
                                                                  brushName,
                                                                  brushes ? brushes->GetActiveCategory() : TGUID{}));
    return;
  }
  if (kind == TSel::Imagestamp) {
    std::string name = Translate(Menu, "New imagestamp");
    int width = 0, height = 0, count = 1;
    const auto& save = Menu.Services().SaveImagestamp;
    if (save ? !save(name, width, height, count) : (name = AskFreeName(Menu, "Capture Imagestamp", name)).empty())
      return;
    if (name.empty()) return;
    RunCommand(Menu, "CaptureImagestamp",
               std::make_unique<TCaptureImagestampCommandParameter>(name, TSize{width, height}, count));
    return;
  }
  const bool paper = kind == TSel::Paper;
  const std::string name =
      AskFreeName(Menu, paper ? "Capture Paper" : "Capture Gradient", Translate(Menu, paper ? "New paper" : "New gradient"));
  if (name.empty()) return;
  if (paper)
    RunCommand(Menu, "CapturePaper", std::make_unique<TCapturePaperCommandParameter>(name));
  else
    RunCommand(Menu, "CaptureGradient", std::make_unique<TCaptureGradientCommandParameter>(name));
}

void GenerateCaptured(TMenu& Menu) {
  const auto& generate = Menu.Services().GenerateCaptured;
  if (!generate) return;
  std::string name = Translate(Menu, "New captured");
  TPaintCoreBuffer tip;
  TPaintCoreBufferHolder holder(tip);
  if (!generate(name, tip) || name.empty() || IsPaintCoreBufferEmpty(tip)) return;
  if (NameTaken(Menu, name)) {
    Tell(Menu, Translate(Menu, "That captured already exists. Please choose a different name for this captured."));
    return;
  }
  const auto library = Menu.Services().Presets->Captured();
  const TGUID added = library->AddItem(CreateId(), name, tip);
  if (added != TGUID{}) library->SetActiveItem(added);
}

void EditPreset(TMenu& Menu, TEditPresetPreset Preset) {
  const TGUID id = Menu.ActiveItem();
  if (id == TGUID{}) return;
  const std::string name =
      FormatTranslated(Translate(Menu, "Untitled %d"), "Untitled %d", TDocumentData::NewCount() + 1);
  if (Menu.Services().Commands)
    Menu.Services().Commands->Execute("EditPreset", std::make_unique<TEditPresetCommandParameter>(name, Preset, id),
                                      TCommandOptions{TCommandOption::IgnoreBlockedUserInteraction});
}

void EditGradient(TMenu& Menu) {
  const TGUID id = Menu.ActiveItem();
  const auto& edit = Menu.Services().Questions.EditGradient;
  if (id == TGUID{} || !edit) return;
  TGradientData data = Menu.Services().Model->GradientData(id);
  if (edit(data)) {
    const TGUID saved = Menu.Services().Model->SaveGradient(id, data);
    Menu.Services().Presets->Gradient()->SetActiveItem(saved);
  }
  data.Release();
}

void Export(TMenu& Menu) {
  const TGUID id = Menu.ActiveItem();
  const auto& ask = Menu.Services().Questions.AskExportFile;
  if (id == TGUID{} || !ask) return;
  const TPresetManagerPage page = PageOf(Menu.Selector());
  const std::string file = ask(TPresetManagerModel::ExportExtension(page));
  if (file.empty()) return;
  if (!Menu.Services().Model->Export(page, id, file)) Tell(Menu, Translate(Menu, "The preset was not exported."));
}

void SetViewStyle(TMenu& Menu, TSel Selector, TQDLPresetViewStyle Style) {
  if (TQDLPresetComboBox* box = Menu.GetPresetComboBox()) {
    box->SetStyle(Style);
    Style = box->Style();
  }
  Menu.SelectorHelper().SetStyle(Selector, Style);
}

// --- the brush library's operations on the active variant and category ---

std::shared_ptr<IBrushVariant> ActiveVariant(const TMenu& Menu) {
  const auto brushes = Menu.Services().Presets->Brushes();
  return brushes ? brushes->GetVariant(brushes->GetActiveVariant()) : nullptr;
}

std::shared_ptr<IBrushCategory> ActiveCategory(const TMenu& Menu) {
  const auto brushes = Menu.Services().Presets->Brushes();
  return brushes ? brushes->GetCategory(brushes->GetActiveCategory()) : nullptr;
}

bool CanRenameVariant(TMenu& Menu) {
  const auto variant = ActiveVariant(Menu);
  return variant && !variant->IsReadOnly();
}

bool CanDeleteVariant(TMenu& Menu) {
  const auto category = ActiveCategory(Menu);
  return CanRenameVariant(Menu) && category && category->Variants().size() > 1;
}

bool CanRenameCategory(TMenu& Menu) {
  const auto category = ActiveCategory(Menu);
  return category && !category->IsReadOnly();
}

bool CanDeleteCategory(TMenu& Menu) {
  const auto brushes = Menu.Services().Presets->Brushes();
  return CanRenameCategory(Menu) && brushes && brushes->Categories().size() > 1;
}

// Variant names are unique across the whole library, stored or as shown.
bool VariantNameExists(const TMenu& Menu, const std::string& Name) {
  const auto brushes = Menu.Services().Presets->Brushes();
  if (!brushes) return false;
  for (const auto& category : brushes->Categories())
    if (Menu.Services().Model->VariantNameExistsIn(category->Id(), Name)) return true;
  return false;
}

void WarnTaken(const TMenu& Menu, bool Category) {
  Tell(Menu, Translate(Menu, Category ? "That category already exists. Please choose a different name for this category."
                                      : "That variant already exists. Please choose a different name for this variant."));
}

void RenameBrush(TMenu& Menu, bool Category) {
  const auto brushes = Menu.Services().Presets->Brushes();
  if (!brushes || !Menu.Services().Questions.AskName || !(Category ? CanRenameCategory(Menu) : CanRenameVariant(Menu)))
    return;
  const TGUID id = Category ? brushes->GetActiveCategory() : brushes->GetActiveVariant();
  const std::string current = Category ? ActiveCategory(Menu)->GetName() : ActiveVariant(Menu)->GetName();
  const std::string shown =
      Menu.Services().Localization ? Menu.Services().Localization->TranslatePreset(current) : current;
  std::string name = shown;
  if (!Menu.Services().Questions.AskName(Translate(Menu, Category ? "Rename category" : "Rename variant"), name) ||
      name.empty())
    return;
  // Nothing changed: the same name as shown (for categories, as its folder would be named).
  if ((Category ? ReplaceInvalidFileNameChars(name, ".") : name) == shown) return;
  if (Category ? Menu.Services().Model->CategoryNameExists(name) : VariantNameExists(Menu, name)) {
    WarnTaken(Menu, Category);
    return;
  }
  Menu.Services().Model->Rename(TPresetManagerPage::Brushes, id, name);
}

void DeleteBrush(TMenu& Menu, bool Category) {
  const auto brushes = Menu.Services().Presets->Brushes();
  if (!brushes || !(Category ? CanDeleteCategory(Menu) : CanDeleteVariant(Menu))) return;
  const std::string name = Category ? ActiveCategory(Menu)->GetName() : ActiveVariant(Menu)->GetName();
  const char* source = Category ? "Delete the category \"%s\" and all its variants?" : "Delete the variant \"%s\"?";
  const std::string question = FormatTranslated(Translate(Menu, source), source, name);
  if (Menu.Services().Confirm && !Menu.Services().Confirm(question)) return;
  Menu.Services().Model->Delete(TPresetManagerPage::Brushes,
                                Category ? brushes->GetActiveCategory() : brushes->GetActiveVariant());
}

void SaveVariantAs(TMenu& Menu) {
  const auto brushes = Menu.Services().Presets->Brushes();
  const auto variant = ActiveVariant(Menu);
  if (!brushes || !variant) return;
  std::string name = Translate(Menu, "New variant"), categoryName;
  TGUID categoryId = brushes->GetActiveCategory();
  const auto& save = Menu.Services().SaveBrush;
  if (save) {
    if (!save(name, categoryId, categoryName) || name.empty() || (categoryId == TGUID{} && categoryName.empty()))
      return;
  } else if (!Menu.Services().Questions.AskName ||
             !Menu.Services().Questions.AskName(Translate(Menu, "Save variant"), name) || name.empty()) {
    return;
  }
  if (VariantNameExists(Menu, name)) {
    WarnTaken(Menu, false);
    return;
  }
  const TGUID saved = categoryId == TGUID{} ? brushes->AddVariant(variant->Id(), name, categoryName)
                                            : brushes->AddVariant(variant->Id(), name, categoryId);
  if (saved != TGUID{}) brushes->SetActiveVariant(saved);
}

void SetDefaultVariant(TMenu& Menu) {
  if (!CanRenameVariant(Menu)) return;
  if (Menu.Services().Confirm &&
      !Menu.Services().Confirm(Translate(Menu, "Do you want to create your own default for this variant?")))
    return;
  Menu.Services().Presets->Brushes()->SetDefaultVariant(Menu.ActiveItem());
}

void RestoreAllDefaultVariants(TMenu& Menu) {
  if (Menu.Services().Confirm &&
      !Menu.Services().Confirm(Translate(Menu, "Really delete all current variants and restore to original state?")))
    return;
  Menu.Services().Presets->Brushes()->RestoreAllDefaultVariants();
}

// Rows shared by the item kinds: the view styles, the manager, import and export.
TPresetMenuRow StyleRow(const std::string& Key, const char* Caption, TSel Selector, TQDLPresetViewStyle Style,
                        const std::string& Submenu = {}) {
  return {Key, Caption, [Selector, Style](TMenu& M) { SetViewStyle(M, Selector, Style); }, nullptr,
          [Selector, Style](TMenu& M) {
            const TQDLPresetViewStyle current = M.SelectorHelper().GetStyle(Selector);
            // Two-style menus check "Thumbnail" whenever "List" is not.
            if (Selector != TSel::Variant && Style == TQDLPresetViewStyle::Icons) return current != TQDLPresetViewStyle::List;
            return current == Style;
          },
          Submenu};
}

TPresetMenuRow Separator(const std::string& Key) { return {Key, "-", nullptr, nullptr, nullptr}; }

TPresetMenuRow ManagerRow(const std::string& Key) {
  return {Key, "Preset Manager...", [](TMenu& M) { RunCommand(M, "ShowPresetManager", nullptr); }, nullptr, nullptr};
}

TPresetMenuRow ImportRow(const std::string& Key, const std::string& Caption) {
  return {Key, Caption, [](TMenu& M) {
            if (M.Services().ImportExport) M.Services().ImportExport->ImportPresets();
          },
          nullptr, nullptr};
}

bool CanCaptureNow(TMenu& M) { return M.Services().CanCapture && M.Services().CanCapture(); }
bool CanMapNow(TMenu& M) { return M.Services().CanMap && M.Services().CanMap(); }

// The layout the captured, paper and image stamp menus share.
std::vector<TPresetMenuRow> ItemKindRows(TSel S, const std::string& P, const char* Title,
                                         std::vector<TPresetMenuRow> Third, TEditPresetPreset Edit) {
  const auto key = [&P](const char* Suffix) { return P + Suffix; };
  std::vector<TPresetMenuRow> rows = {
      {key("Capture"), Format("Capture %s...", Title), [](TMenu& M) { M.Execute([&M] { Capture(M); }); },
       CanCaptureNow, nullptr},
      {key("Edit"), Format("Edit %s", Title),
       [Edit](TMenu& M) { M.Execute([&M, Edit] { EditPreset(M, Edit); }); }, nullptr, nullptr}};
  for (auto& row : Third) rows.push_back(row);
  const std::vector<TPresetMenuRow> rest = {
      Separator(key("Separator1")),
      StyleRow(key("ListStyle"), "List", S, TQDLPresetViewStyle::List),
      StyleRow(key("IconStyle"), "Thumbnail", S, TQDLPresetViewStyle::Icons),
      Separator(key("Separator2")),
      {key("Rename"), Format("Rename %s...", Title), [](TMenu& M) { M.Execute([&M] { Rename(M); }); },
       CanRename, nullptr},
      {key("Delete"), Format("Delete %s", Title), [](TMenu& M) { M.Execute([&M] { Delete(M); }); },
       CanDelete, nullptr},
      Separator(key("Separator3")),
      ManagerRow(key("Manager")),
      Separator(key("Separator4")),
      ImportRow(key("Import"), Format("Import %s...", Title)),
      {key("Export"), Format("Export %s...", Title), [](TMenu& M) { M.Execute([&M] { Export(M); }); },
       nullptr, nullptr}};
  rows.insert(rows.end(), rest.begin(), rest.end());
  return rows;
}

}  // namespace

std::vector<TPresetMenuRow> PresetMenuRows(TPresetManagerSelector Selector) {
  using V = TQDLPresetViewStyle;
  const auto run = [](void (*Action)(TMenu&)) {
    return [Action](TMenu& M) { M.Execute([&M, Action] { Action(M); }); };
  };
  switch (Selector) {
    case TSel::Captured:
      return ItemKindRows(Selector, "MenuCaptured", "Captured",
                          {{"MenuCapturedGenerate", "Generate Captured...", run(GenerateCaptured),
                            [](TMenu& M) { return bool(M.Services().GenerateCaptured); }, nullptr}},
                          TEditPresetPreset::Captured);
    case TSel::Paper:
      return ItemKindRows(Selector, "MenuPaper", "Paper",
                          {{"MenuPaperSave", "Save Paper...", run(SaveAs), nullptr, nullptr}}, TEditPresetPreset::Paper);
    case TSel::Imagestamp:
      return ItemKindRows(Selector, "MenuImagestamp", "Imagestamp", {}, TEditPresetPreset::Imagestamp);
    case TSel::Gradient:
      return {{"MenuGradientCapture", "Capture Gradient...", run(Capture), CanCaptureNow, nullptr},
              {"MenuGradientMap", "Map Gradient",
               run([](TMenu& M) {
                 if (M.Services().MapGradient && M.ActiveItem() != TGUID{}) M.Services().MapGradient(M.ActiveItem());
               }),
               CanMapNow, nullptr},
              Separator("MenuGradientSeparator1"),
              StyleRow("MenuGradientListStyle", "List", Selector, V::List),
              StyleRow("MenuGradientIconStyle", "Thumbnail", Selector, V::Icons),
              Separator("MenuGradientSeparator2"),
              {"MenuGradientEdit", "Edit Gradient...", run(EditGradient), nullptr, nullptr},
              {"MenuGradientSave", "Save Gradient...", run(SaveAs), nullptr, nullptr},
              Separator("MenuGradientSeparator3"),
              {"MenuGradientRename", "Rename Gradient...", run(Rename), CanRename, nullptr},
              {"MenuGradientDelete", "Delete Gradient", run(Delete), CanDelete, nullptr},
              Separator("MenuGradientSeparator4"),
              ManagerRow("MenuGradientManager"),
              Separator("MenuGradientSeparator5"),
              ImportRow("MenuGradientImport", "Import Gradient..."),
              {"MenuGradientExport", "Export Gradient...", run(Export), nullptr, nullptr}};
    case TSel::CustomShape:
      return {StyleRow("MenuCustomShapeListStyle", "List", Selector, V::List),
              StyleRow("MenuCustomShapeIconStyle", "Thumbnail", Selector, V::Icons),
              Separator("MenuCustomShapeSeparator1"),
              {"MenuCustomShapeRename", "Rename Custom Shape...", run(Rename), CanRename, nullptr},
              {"MenuCustomShapeDelete", "Delete Custom Shape", run(Delete), CanDelete, nullptr},
              Separator("MenuCustomShapeSeparator2"),
              ManagerRow("MenuCustomShapeManager"),
              Separator("MenuCustomShapeSeparator3"),
              ImportRow("MenuCustomShapeImport", "Import Custom Shape...")};
    case TSel::Variant: {
      return {{"MenuBrushCapture", "Capture Brush...", run(Capture), CanCaptureNow, nullptr},
              Separator("MenuBrushSeparator1"),
              {"MenuBrushSaveVariant", "Save Variant...", run(SaveVariantAs), nullptr, nullptr},
              {"MenuBrushRenameVariant", "Rename Variant...", run([](TMenu& M) { RenameBrush(M, false); }),
               CanRenameVariant, nullptr},
              {"MenuBrushDeleteVariant", "Delete Variant", run([](TMenu& M) { DeleteBrush(M, false); }),
               CanDeleteVariant, nullptr},
              {"MenuBrushSetDefaultVariant", "Set Default Variant",
               run(SetDefaultVariant),
               CanRenameVariant, nullptr},
              Separator("MenuBrushSeparator2"),
              {"MenuBrushRenameCategory", "Rename Category...", run([](TMenu& M) { RenameBrush(M, true); }),
               CanRenameCategory, nullptr},
              {"MenuBrushDeleteCategory", "Delete Category", run([](TMenu& M) { DeleteBrush(M, true); }),
               CanDeleteCategory, nullptr},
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
               run([](TMenu& M) { M.Services().Presets->Brushes()->RestoreDefaultVariant(M.ActiveItem()); }), nullptr,
               nullptr},
              {"MenuBrushRestoreAllDefaultVariants", "Restore All Default Variants",
               run(RestoreAllDefaultVariants), nullptr, nullptr},
              Separator("MenuBrushSeparator5"),
              ManagerRow("MenuBrushManager"),
              Separator("MenuBrushSeparator6"),
              ImportRow("MenuBrushImport", "Import Brush..."),
              {"MenuBrushExport", "Export Brush...", run(Export), nullptr, nullptr}};
    }
    case TSel::Category:
      return {};
  }
  return {};
}

TPresetManagerBasePopupMenu::TPresetManagerBasePopupMenu(TPresetManagerSelector Selector,
                                                         IPresetManagerSelectorHelper& SelectorHelper,
                                                         TPresetMenuServices Services)
    : FSelector(Selector), FSelectorHelper(SelectorHelper), FServices(std::move(Services)) {
  setObjectName(QString::fromStdString("PresetMenu" + EnumName(Selector)));
  FRows = PresetMenuRows(Selector);
  for (const TPresetMenuRow& row : FRows) AddRow(row);
  SetOnCanPopup([this](TQDLPopupMenu*, bool& CanPopup) {
    UpdateItems();
    CanPopup = true;
  });
}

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
  const bool opensSubmenu = !Row.Click && Row.Caption != "-";
  if (opensSubmenu) {
    auto* submenu = new TQDLPopupMenu(this);
    item->SetSubMenu(submenu);
    FSubmenus[Row.Key] = submenu;
  }
  if (Row.Click) {
    const auto click = Row.Click;
    connect(item, &QAction::triggered, this, [this, click] { click(*this); });
  }
  parent->addAction(item);
  FItems[Row.Key] = item;
  FKeys.push_back(Row.Key);
}

TQDLMenuItem* TPresetManagerBasePopupMenu::Item(const std::string& Key) const {
  auto it = FItems.find(Key);
  return it == FItems.end() ? nullptr : it->second;
}

TQDLPresetComboBox* TPresetManagerBasePopupMenu::GetPresetComboBox() const {
  return qobject_cast<TQDLPresetComboBox*>(FPopupComponent);
}

void TPresetManagerBasePopupMenu::CloseDropDown() {
  if (TQDLPresetComboBox* box = GetPresetComboBox()) box->CloseDropDown();
}

void TPresetManagerBasePopupMenu::Execute(std::function<void()> Action) {
  CloseDropDown();
  if (FServices.Commands)
    FServices.Commands->Execute(false, Action);
  else
    Action();
}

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

void TPresetManagerBasePopupMenu::Popup(int X, int Y) {
  TQDLPopupMenu::Popup(X, Y);
  CloseDropDown();
}

TGUID TPresetManagerBasePopupMenu::ActiveItem() const {
  if (!FServices.Presets) return {};
  if (FSelector == TSel::Variant || FSelector == TSel::Category) {
    const auto brushes = FServices.Presets->Brushes();
    return brushes ? brushes->GetActiveVariant() : TGUID{};
  }
  IPresetLibraryBase* library = LibraryOf(*FServices.Presets, FSelector);
  return library ? library->GetActiveItem() : TGUID{};
}

TGUID TPresetManagerBasePopupMenu::ActiveCategory() const {
  const auto brushes = FServices.Presets ? FServices.Presets->Brushes() : nullptr;
  return brushes ? brushes->GetActiveCategory() : TGUID{};
}

}  // namespace velvorin
