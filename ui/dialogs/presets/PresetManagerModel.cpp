#include "ui/dialogs/presets/PresetManagerModel.h"

#include <algorithm>

#include "platform/Format.h"
#include "presets/libraries/PresetId.h"
#include "services/Common.h"
#include "services/xml/XMLParser.h"

namespace velvorin {

namespace {

template <class TLibrary>
std::vector<TPresetManagerEntry> EntriesOf(TLibrary* Library, const std::function<std::string(std::string)>& Shown) {
  std::vector<TPresetManagerEntry> result;
  if (!Library) return result;
  for (const auto& item : Library->Items()) result.push_back({item->Id(), Shown(item->GetName()), item->IsReadOnly()});
  return result;
}

template <class TLibrary>
bool RenameIn(TLibrary* Library, const TGUID& Id, const std::string& NewName) {
  const auto item = Library ? Library->GetItem(Id) : nullptr;
  if (!item || item->IsReadOnly() || NewName.empty()) return false;
  item->SetName(NewName);
  return true;
}

template <class TLibrary>
TGUID DuplicateIn(TLibrary* Library, const TGUID& Id, const std::string& Name) {
  const auto item = Library ? Library->GetItem(Id) : nullptr;
  const auto data = item ? item->GetData() : nullptr;
  if (!data) return {};
  return Library->AddItem(CreateId(), Name, *data);
}

// The index of Id in a list of shared items; -1 when absent.
template <class TList>
int32_t IndexIn(const TList& List, const TGUID& Id) {
  for (size_t i = 0; i < List.size(); ++i)
    if (List[i]->Id() == Id) return int32_t(i);
  return -1;
}

}  // namespace

TPresetManagerModel::TPresetManagerModel(std::shared_ptr<IPresets> Presets, std::shared_ptr<IPresetsImporter> Importer,
                                         std::shared_ptr<IPresetsExporter> Exporter,
                                         std::shared_ptr<ILocalization> Localization)
    : FPresets(std::move(Presets)),
      FImporter(std::move(Importer)),
      FExporter(std::move(Exporter)),
      FLocalization(std::move(Localization)) {}

std::vector<TPresetManagerPage> TPresetManagerModel::Pages() {
  return {TPresetManagerPage::Brushes, TPresetManagerPage::Captured, TPresetManagerPage::Papers,
          TPresetManagerPage::Imagestamps, TPresetManagerPage::Gradients};
}

std::string TPresetManagerModel::PageCaption(TPresetManagerPage Page) const {
  static const char* const captions[] = {"Brushes", "Captured Brushes", "Papers", "Image Stamps", "Gradients"};
  const std::string caption = captions[size_t(Page)];
  return FLocalization ? FLocalization->TranslateText(caption) : caption;
}

std::string TPresetManagerModel::Translate(const std::string& Text) const {
  return FLocalization ? FLocalization->TranslateText(Text) : Text;
}

TPresetManagerPage TPresetManagerModel::PageOf(TPresetsExporterPreset Preset) {
  switch (Preset) {
    case TPresetsExporterPreset::Brush: return TPresetManagerPage::Brushes;
    case TPresetsExporterPreset::Paper: return TPresetManagerPage::Papers;
    case TPresetsExporterPreset::Imagestamp: return TPresetManagerPage::Imagestamps;
    case TPresetsExporterPreset::Captured: return TPresetManagerPage::Captured;
    case TPresetsExporterPreset::Gradient: return TPresetManagerPage::Gradients;
  }
  return TPresetManagerPage::Brushes;
}

std::string TPresetManagerModel::Shown(const std::string& Name) const {
  return FLocalization ? FLocalization->TranslatePreset(Name) : Name;
}

IPresetLibraryBase* TPresetManagerModel::LibraryOf(TPresetManagerPage Page) const {
  switch (Page) {
    case TPresetManagerPage::Captured: return FPresets->Captured().get();
    case TPresetManagerPage::Papers: return FPresets->Paper().get();
    case TPresetManagerPage::Imagestamps: return FPresets->Imagestamp().get();
    case TPresetManagerPage::Gradients: return FPresets->Gradient().get();
    case TPresetManagerPage::Brushes: return nullptr;
  }
  return nullptr;
}

std::vector<TPresetManagerEntry> TPresetManagerModel::Categories() const {
  std::vector<TPresetManagerEntry> result;
  const auto brushes = FPresets->Brushes();
  if (!brushes) return result;
  for (const auto& category : brushes->Categories())
    result.push_back({category->Id(), Shown(category->GetName()), category->IsReadOnly()});
  return result;
}

std::vector<TPresetManagerEntry> TPresetManagerModel::Entries(TPresetManagerPage Page, const TGUID& Category) const {
  const auto shown = [this](std::string Name) { return Shown(Name); };
  switch (Page) {
    case TPresetManagerPage::Brushes: {
      std::vector<TPresetManagerEntry> result;
      const auto brushes = FPresets->Brushes();
      const auto category = brushes ? brushes->GetCategory(Category) : nullptr;
      if (!category) return result;
      for (const auto& variant : category->Variants())
        result.push_back({variant->Id(), Shown(variant->GetName()), variant->IsReadOnly()});
      return result;
    }
    case TPresetManagerPage::Captured: return EntriesOf(FPresets->Captured().get(), shown);
    case TPresetManagerPage::Papers: return EntriesOf(FPresets->Paper().get(), shown);
    case TPresetManagerPage::Imagestamps: return EntriesOf(FPresets->Imagestamp().get(), shown);
    case TPresetManagerPage::Gradients: return EntriesOf(FPresets->Gradient().get(), shown);
  }
  return {};
}

bool TPresetManagerModel::Rename(TPresetManagerPage Page, const TGUID& Id, const std::string& NewName) {
  switch (Page) {
    case TPresetManagerPage::Brushes: {
      const auto brushes = FPresets->Brushes();
      if (!brushes || NewName.empty()) return false;
      if (const auto category = brushes->GetCategory(Id)) {
        if (category->IsReadOnly()) return false;
        category->SetName(NewName);
        return true;
      }
      const auto variant = brushes->GetVariant(Id);
      if (!variant || variant->IsReadOnly()) return false;
      variant->SetName(NewName);  // renames the definition file too
      return true;
    }
    case TPresetManagerPage::Captured: return RenameIn(FPresets->Captured().get(), Id, NewName);
    case TPresetManagerPage::Papers: return RenameIn(FPresets->Paper().get(), Id, NewName);
    case TPresetManagerPage::Imagestamps: return RenameIn(FPresets->Imagestamp().get(), Id, NewName);
    case TPresetManagerPage::Gradients: return RenameIn(FPresets->Gradient().get(), Id, NewName);
  }
  return false;
}

TGUID TPresetManagerModel::Duplicate(TPresetManagerPage Page, const TGUID& Id) {
  switch (Page) {
    case TPresetManagerPage::Brushes: {
      const auto brushes = FPresets->Brushes();
      const auto variant = brushes ? brushes->GetVariant(Id) : nullptr;
      if (!variant) return {};
      for (const auto& category : brushes->Categories())
        if (category->GetVariant(Id))
          return brushes->AddVariant(Id, variant->GetName(), category->GetName());
      return {};
    }
    case TPresetManagerPage::Captured: {
      const auto item = FPresets->Captured()->GetItem(Id);
      return item ? DuplicateIn(FPresets->Captured().get(), Id, Shown(item->GetName())) : TGUID{};
    }
    case TPresetManagerPage::Papers: {
      const auto library = FPresets->Paper();
      const auto item = library->GetItem(Id);
      const auto raw = item ? item->GetRawData() : nullptr;
      if (!raw) return {};
      return library->AddItem(CreateId(), Shown(item->GetName()), *raw, item->GetScale(), item->GetContrast(),
                              item->GetBrightness(), item->GetInvert());
    }
    case TPresetManagerPage::Imagestamps: {
      const auto item = FPresets->Imagestamp()->GetItem(Id);
      return item ? DuplicateIn(FPresets->Imagestamp().get(), Id, Shown(item->GetName())) : TGUID{};
    }
    case TPresetManagerPage::Gradients: {
      const auto item = FPresets->Gradient()->GetItem(Id);
      return item ? DuplicateIn(FPresets->Gradient().get(), Id, Shown(item->GetName())) : TGUID{};
    }
  }
  return {};
}

bool TPresetManagerModel::Delete(TPresetManagerPage Page, const TGUID& Id) {
  if (Page == TPresetManagerPage::Brushes) {
    const auto brushes = FPresets->Brushes();
    if (!brushes) return false;
    if (const auto category = brushes->GetCategory(Id)) {
      if (category->IsReadOnly() || brushes->Categories().size() == 1) return false;
      brushes->RemoveCategory(Id);
      return !brushes->GetCategory(Id);
    }
    const auto variant = brushes->GetVariant(Id);
    if (!variant || variant->IsReadOnly()) return false;
    brushes->RemoveVariant(Id);
    return !brushes->GetVariant(Id);
  }
  IPresetLibraryBase* library = LibraryOf(Page);
  if (!library) return false;
  library->RemoveItem(Id);
  for (const TPresetManagerEntry& entry : Entries(Page))
    if (entry.Id == Id) return false;
  return true;
}

void TPresetManagerModel::Move(TPresetManagerPage Page, const TGUID& Id, bool Up) {
  if (Page == TPresetManagerPage::Brushes) {
    const auto brushes = FPresets->Brushes();
    if (!brushes) return;
    const auto position = Up ? TBrushLibraryArrangePosition::OneUp : TBrushLibraryArrangePosition::OneDown;
    if (brushes->GetCategory(Id))
      brushes->ArrangeCategory(Id, position);
    else
      brushes->ArrangeVariant(Id, position);
    return;
  }
  if (IPresetLibraryBase* library = LibraryOf(Page))
    library->ArrangeItem(Id, Up ? TPresetLibraryArrangePosition::OneUp : TPresetLibraryArrangePosition::OneDown);
}

bool TPresetManagerModel::MoveVariant(const TGUID& Variant, const std::string& CategoryName) {
  const auto brushes = FPresets->Brushes();
  const auto variant = brushes ? brushes->GetVariant(Variant) : nullptr;
  if (!variant || variant->IsReadOnly() || CategoryName.empty()) return false;
  brushes->MoveVariant(Variant, CategoryName);
  return true;
}

bool TPresetManagerModel::CategoryNameExists(const std::string& Name) const {
  // Category names become folder names: compared as the folder would be named.
  const std::string folder = ReplaceInvalidFileNameChars(Name, ".");
  const auto brushes = FPresets->Brushes();
  if (!brushes) return false;
  for (const auto& category : brushes->Categories())
    if (xml::SameText(category->GetName(), folder) || xml::SameText(Shown(category->GetName()), folder)) return true;
  return false;
}

bool TPresetManagerModel::VariantNameExistsIn(const TGUID& Category, const std::string& Name) const {
  const auto brushes = FPresets->Brushes();
  const auto category = brushes ? brushes->GetCategory(Category) : nullptr;
  if (!category) return false;
  for (const auto& variant : category->Variants())
    if (xml::SameText(variant->GetName(), Name) || xml::SameText(Shown(variant->GetName()), Name)) return true;
  return false;
}

TPresetManagerModel::TMoveResult TPresetManagerModel::MoveVariant(const TGUID& Variant, const TGUID& TargetCategory,
                                                                  const std::string& NewCategoryName) {
  const auto brushes = FPresets->Brushes();
  const auto variant = brushes ? brushes->GetVariant(Variant) : nullptr;
  if (!variant || variant->IsReadOnly()) return TMoveResult::Refused;
  // The last variant of a category stays where it is.
  for (const auto& category : brushes->Categories())
    if (category->GetVariant(Variant) && (category->Variants().size() < 2 || category->Id() == TargetCategory))
      return TMoveResult::Refused;
  if (TargetCategory == TGUID{}) {
    // An empty name would name the brushes folder itself.
    if (NewCategoryName.empty()) return TMoveResult::Refused;
    if (CategoryNameExists(NewCategoryName)) return TMoveResult::CategoryExists;
    brushes->MoveVariant(Variant, NewCategoryName);
    return TMoveResult::Moved;
  }
  if (!brushes->GetCategory(TargetCategory)) return TMoveResult::Refused;
  if (VariantNameExistsIn(TargetCategory, variant->GetName())) return TMoveResult::VariantExists;
  brushes->MoveVariant(Variant, TargetCategory);
  return TMoveResult::Moved;
}

TGUID TPresetManagerModel::AddGradient(const std::string& Name, const TGradientData& Data) {
  return FPresets->Gradient()->AddItem(CreateId(), Name, Data);
}

TGradientData TPresetManagerModel::GradientData(const TGUID& Id) const {
  const auto item = FPresets->Gradient()->GetItem(Id);
  const auto data = item ? item->GetData() : nullptr;
  return data ? TGradientData::Clone(*data) : TGradientData::Default();
}

TGUID TPresetManagerModel::SaveGradient(const TGUID& Id, const TGradientData& Data) {
  const auto library = FPresets->Gradient();
  const auto item = library->GetItem(Id);
  if (!item) return {};
  const std::string name = item->GetName();
  if (item->IsReadOnly()) return library->AddItem(CreateId(), Shown(name), Data);
  // Library files only grow: the edit becomes a new record that takes the old one's
  // name and place, and the old record is removed.
  const int32_t index = IndexIn(library->Items(), Id);
  const TGUID added = library->AddItem(CreateId(), name, Data);
  if (added == TGUID{}) return {};
  const bool wasActive = library->GetActiveItem() == Id;
  library->RemoveItem(Id);
  if (const auto fresh = library->GetItem(added)) fresh->SetName(name);
  for (int32_t at = IndexIn(library->Items(), added); at > index && index >= 0; --at)
    library->ArrangeItem(added, TPresetLibraryArrangePosition::OneUp);
  if (wasActive) library->SetActiveItem(added);
  return added;
}

TPresetsImporterResult TPresetManagerModel::Import(const std::string& FileName) {
  return FImporter ? FImporter->Import(FileName) : TPresetsImporterResult::Empty();
}

bool TPresetManagerModel::Export(TPresetManagerPage Page, const TGUID& Id, const std::string& FileName) {
  if (!FExporter) return false;
  static const TPresetsExporterPreset kinds[] = {TPresetsExporterPreset::Brush, TPresetsExporterPreset::Captured,
                                                 TPresetsExporterPreset::Paper, TPresetsExporterPreset::Imagestamp,
                                                 TPresetsExporterPreset::Gradient};
  return FExporter->Export(kinds[size_t(Page)], Id, FileName);
}

std::string TPresetManagerModel::ExportExtension(TPresetManagerPage Page) {
  static const char* const extensions[] = {".pbv", ".cbr", ".pap", ".ims", ".grd"};
  return extensions[size_t(Page)];
}

std::string TPresetManagerModel::ImportReport(const TPresetsImporterResult& Result) const {
  const auto text = [this](const char* Source) {
    return FLocalization ? FLocalization->TranslateText(Source) : std::string(Source);
  };
  std::string report;
  const auto line = [&](int32_t Count, const char* Source) {
    if (Count > 0) report += FormatTranslated(text(Source), Source, Count) + "\n";
  };
  line(Result.BrushesCount(), "%d brushes imported");
  line(Result.CapturedCount(), "%d captured brushes imported");
  line(Result.PaperCount(), "%d papers imported");
  line(Result.ImagestampCount(), "%d image stamps imported");
  line(Result.GradientCount(), "%d gradients imported");
  line(Result.CustomShapeCount(), "%d custom shapes imported");
  if (Result.IsEmpty()) report += text("The file is not supported or holds no presets.") + "\n";
  for (const std::string& refused : Result.Refused) report += text("Not imported:") + " " + refused + "\n";
  return report;
}

}  // namespace velvorin
