/*
 * Implements the brush library: categories in display order, the active category id and the brush
 * cache. The factory fills it in LoadBrushes through its friend access to AddCategory. Initialize
 * loads the cache, and Release rebuilds it from the categories. Category and variant internals are
 * reached through dynamic_pointer_cast to the Access interfaces, and the results are used without
 * a null check, so every held category and variant must implement them. Removing or moving
 * variants drops their cache entries before the category lets them go.
 */
#include "presets/brushes/BrushLibrary.h"

#include <filesystem>
#include <stdexcept>

#include "platform/Folders.h"
#include "presets/brushes/BrushCategory.h"
#include "presets/brushes/BrushLibraryFactory.h"
#include "presets/brushes/BrushVariant.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/PresetId.h"
#include "services/ApplicationFolders.h"
#include "services/Common.h"
#include "services/Log.h"
#include "services/xml/XMLParser.h"

namespace velvorin {

namespace fs = std::filesystem;

namespace {

// The dot in the category keys ("BrushVariant.<hex>") keeps them distinct from this key.
constexpr const char* ActiveVariantKey = "BrushVariant";
constexpr const char* CategoryOrderKey = "BrushCategory";

std::shared_ptr<IBrushCategoryAccess> AccessOf(const std::shared_ptr<IBrushCategory>& Category) {
  return std::dynamic_pointer_cast<IBrushCategoryAccess>(Category);
}
std::shared_ptr<IBrushVariantAccess> AccessOf(const std::shared_ptr<IBrushVariant>& Variant) {
  return std::dynamic_pointer_cast<IBrushVariantAccess>(Variant);
}

}  // namespace

// FCache is declared before FResources and FMessenger, so it gets the parameters before they are
// moved from; reordering the members would hand it empty pointers.
TBrushLibrary::TBrushLibrary(std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IMessenger> Messenger)
    : FCache(Messenger, Resources), FResources(std::move(Resources)), FMessenger(std::move(Messenger)) {}

void TBrushLibrary::Initialize(const std::string& CacheFile) {
  FCacheFile = CacheFile;
  FCache.LoadCache(CacheFile);
}

void TBrushLibrary::Release() {
  // Without a cache file from Initialize, nothing is written. The read-only flag is cleared so
  // BuildCache can overwrite the file.
  if (FCacheFile.empty()) return;
  ClearReadOnly(FCacheFile);
  FCache.BuildCache(FCategories, FCacheFile);
}

bool TBrushLibrary::LoadBrushes(const std::string& FolderName) {
  // An empty result means no category is loaded and false is returned. Otherwise the result is
  // true even if the factory added no category.
  const std::vector<std::string> folders = FResources->GetFolders(FolderName);
  if (folders.empty()) return false;
  TBrushLibraryFactory factory(*this);
  // Every file is made known first, so two files sharing a cache key are both passed by.
  for (const std::string& folder : folders) FCache.AnnounceFiles(factory.GetVariantFiles(folder));
  for (const std::string& folder : folders) factory.LoadCategory(folder);
  // The first category becomes active and the active-changed message is sent.
  if (!FCategories.empty()) SetActiveCategory(FCategories.front()->Id());
  return true;
}

int32_t TBrushLibrary::IndexOfCategory(const TGUID& Value) const {
  for (size_t i = 0; i < FCategories.size(); ++i)
    if (FCategories[i]->Id() == Value) return static_cast<int32_t>(i);
  return -1;
}

void TBrushLibrary::AddCategory(std::shared_ptr<IBrushCategory> Category) {
  // No duplicate check is made; only the factory and GetUserCategory add here.
  FCategories.push_back(std::move(Category));
}

std::shared_ptr<IBrushCategory> TBrushLibrary::FindCategoryOfVariant(const TGUID& Value) const {
  for (const auto& category : FCategories)
    if (category->GetVariant(Value)) return category;
  return nullptr;
}

std::shared_ptr<IBrushCategory> TBrushLibrary::FindCategoryByName(const std::string& Name) const {
  for (const auto& category : FCategories)
    if (xml::SameText(category->GetName(), Name)) return category;
  return nullptr;
}

std::shared_ptr<IBrushCategory> TBrushLibrary::GetUserCategory(const std::string& Name) {
  const std::string folderName = ReplaceInvalidFileNameChars(Name, ".");
  const std::string folder = PathCombine(GetUserBrushesFolder(), folderName);
  // The folder is made even when a category of that name exists. A shipped category then gains a
  // user folder, which its OwnsPath accepts. This throws on failure.
  fs::create_directories(folder);
  if (auto existing = FindCategoryByName(folderName)) return existing;
  const std::string picture = folder + ".jpg";
  // An existing picture is kept; only a missing one is copied from the standard new-category
  // image.
  if (!FileExists(picture)) FResources->Copy(GetNewBrushCategoryImageFileName(), picture);
  auto category = std::make_shared<TBrushCategory>(folder, FMessenger, FResources);
  AddCategory(category);
  if (FMessenger)
    FMessenger->Send<TBrushCategoryChangedMessage>(this, category->Id(), TBrushCategoryChangedContent::New);
  return category;
}

void TBrushLibrary::SetActiveCategoryInternal(const TGUID& Value, bool Notify) {
  const int32_t index = IndexOfCategory(Value);
  // Unknown or already active ids change nothing. With Notify false, the caller leaves the message
  // to the category.
  if (index < 0 || Value == FActive) return;
  FActive = Value;
  if (Notify && FMessenger)
    FMessenger->Send<TBrushLibraryActiveChangedMessage>(this, Value,
                                                        FCategories[static_cast<size_t>(index)]->GetActiveVariant());
}

TGUID TBrushLibrary::GetActiveVariant() {
  const auto category = GetCategory(FActive);
  // Empty id when no category is active.
  return category ? category->GetActiveVariant() : TGUID{};
}

void TBrushLibrary::SetActiveVariant(const TGUID& Value) {
  const auto category = FindCategoryOfVariant(Value);
  if (!category) return;
  if (category->Id() == FActive && category->GetActiveVariant() == Value) return;
  // The category is switched silently; the category's SetActiveVariant then sends the one
  // active-changed message with both ids.
  SetActiveCategoryInternal(category->Id(), false);
  category->SetActiveVariant(Value);
}

std::shared_ptr<IBrushCategory> TBrushLibrary::GetCategory(const TGUID& Value) {
  const int32_t index = IndexOfCategory(Value);
  return index < 0 ? nullptr : FCategories[static_cast<size_t>(index)];
}

std::shared_ptr<IBrushVariant> TBrushLibrary::GetVariant(const TGUID& Value) {
  for (const auto& category : FCategories)
    if (auto variant = category->GetVariant(Value)) return variant;
  return nullptr;
}

bool TBrushLibrary::LoadSession(const TSessionValues* Values) {
  TGUID candidate = DefaultBrushVariantId;
  // A null Values still ends with the default variant selected, but returns false.
  bool result = Values != nullptr;
  if (Values) {
    try {
      if (const auto found = Values->find(ActiveVariantKey); found != Values->end()) {
        const auto id = StringToId(found->second);
        if (!id) throw std::invalid_argument("Not an id: " + found->second);
        if (GetVariant(*id)) candidate = *id;
      }
      ApplyOrder(
          LoadOrder(*Values, CategoryOrderKey), static_cast<int32_t>(FCategories.size()),
          [this](const TGUID& Id) { return IndexOfCategory(Id); },
          [this](int32_t From, int32_t To) { MoveListItem(FCategories, From, To); });
      // Any throw, such as a non-GUID value in a category key, is logged and returns false. Order
      // changes made before it stay.
      for (const auto& category : FCategories) AccessOf(category)->LoadSession(*Values);
    } catch (const std::exception& e) {
      TLog<TBrushLibrary>::Error(e, "Failed to load the session");
      result = false;
    }
  }
  // If the candidate is not in the library, or is already active in the active category, nothing
  // changes.
  SetActiveVariant(candidate);
  return result;
}

bool TBrushLibrary::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  try {
    (*Values)[ActiveVariantKey] = IdToString(GetActiveVariant());
    SaveOrder(*Values, CategoryOrderKey, static_cast<int32_t>(FCategories.size()),
              [this](int32_t Index) { return FCategories[static_cast<size_t>(Index)]->Id(); });
    for (const auto& category : FCategories) AccessOf(category)->SaveSession(*Values);
  } catch (const std::exception& e) {
    TLog<TBrushLibrary>::Error(e, "Failed to save the session");
    return false;
  }
  return true;
}

TGUID TBrushLibrary::AddVariant(const std::string& Source, const TGUID& Destination) {
  const auto category = GetCategory(Destination);
  // The file is not copied: the category still rejects a path outside the folders it owns.
  if (!category || !FileExists(Source)) return {};
  return AccessOf(category)->AddVariant(Source);
}

TGUID TBrushLibrary::AddVariant(const std::string& Source, const std::string& Destination) {
  // The user category, with its folder and picture, is created even if the add then fails.
  return AddVariant(Source, GetUserCategory(Destination)->Id());
}

TGUID TBrushLibrary::AddVariant(const TGUID& Source, const std::string& NewName, const TGUID& Destination) {
  const auto category = GetCategory(Destination);
  const auto variant = GetVariant(Source);
  if (!category || !variant) return {};
  const std::string folder = PathCombine(GetUserBrushesFolder(), AccessOf(category)->GetFolderName());
  fs::create_directories(folder);
  // The copy goes into the user folder of the destination's folder name, which that category's
  // OwnsPath accepts. A clashing NewName is then made unique by the category's AddVariant.
  const std::string file = GetUniqueFileName(PathCombine(folder, MakeValidFileName(NewName) + ".xml"), false);
  TBrushVariantXMLWriter(file).WriteFile(CreateId(), NewName, variant->GetInput(), variant->GetPresets(),
                                         variant->GetSettings());
  return AddVariant(file, Destination);
}

TGUID TBrushLibrary::AddVariant(const TGUID& Source, const std::string& NewName, const std::string& Destination) {
  return AddVariant(Source, NewName, GetUserCategory(Destination)->Id());
}

void TBrushLibrary::ArrangeCategory(const TGUID& Value, TBrushLibraryArrangePosition NewPos) {
  if (!ArrangeListItem(FCategories, IndexOfCategory(Value), NewPos)) return;
  if (FMessenger)
    FMessenger->Send<TBrushCategoryChangedMessage>(this, Value, TBrushCategoryChangedContent::Arrange);
}

void TBrushLibrary::ArrangeVariant(const TGUID& Value, TBrushLibraryArrangePosition NewPos) {
  if (const auto category = FindCategoryOfVariant(Value)) AccessOf(category)->ArrangeVariant(Value, NewPos);
}

void TBrushLibrary::RemoveCategory(const TGUID& Value) {
  const int32_t index = IndexOfCategory(Value);
  // Unknown ids, the last category and read-only categories are never removed.
  if (index < 0 || FCategories.size() == 1) return;
  const auto category = FCategories[static_cast<size_t>(index)];
  if (category->IsReadOnly()) return;
  FCache.RemoveVariants(category->Variants());
  FCategories.erase(FCategories.begin() + index);
  AccessOf(category)->Delete();
  if (FActive == Value) {
    FActive = {};
    // The fallback is the previous neighbour (removing index 0 activates the former index 1),
    // announced with the active-changed message.
    SetActiveCategoryInternal(FCategories[static_cast<size_t>(std::max(0, index - 1))]->Id(), true);
  }
}

void TBrushLibrary::RemoveVariant(const TGUID& Value) {
  const auto category = FindCategoryOfVariant(Value);
  if (!category) return;
  // The category's RemoveVariant deletes the variant's file and may change its active variant.
  FCache.RemoveVariant(category->GetVariant(Value));
  AccessOf(category)->RemoveVariant(Value, true);
  // Re-setting the category's active variant sends the active-changed message the category's
  // removal did not.
  if (category->Id() == FActive) category->SetActiveVariant(category->GetActiveVariant());
}

void TBrushLibrary::MoveVariant(const TGUID& Source, const TGUID& Destination) {
  // Taken before the move, because afterwards the variant belongs to the destination.
  const bool wasActive = GetActiveVariant() == Source;
  const auto variant = GetVariant(Source);
  const auto source = FindCategoryOfVariant(Source);
  const auto destination = GetCategory(Destination);
  // The last variant of a category stays: its category would refuse to let it go
  // while its file moved, and the variant would be listed twice.
  if (!variant || !source || !destination || variant->IsReadOnly() || destination == source ||
      source->Variants().size() < 2)
    return;
  FCache.RemoveVariant(variant);
  AccessOf(source)->RemoveVariant(Source, false);
  // The definition moves to the user folder of the destination's folder name; the source removal
  // above kept the file.
  AccessOf(variant)->MoveTo(PathCombine(GetUserBrushesFolder(), AccessOf(destination)->GetFolderName()));
  AccessOf(destination)->AddVariant(variant);
  // Re-selecting makes the destination the active category.
  if (wasActive) SetActiveVariant(Source);
}

void TBrushLibrary::MoveVariant(const TGUID& Source, const std::string& Destination) {
  MoveVariant(Source, GetUserCategory(Destination)->Id());
}

void TBrushLibrary::SetDefaultVariant(const TGUID& Value) {
  const auto variant = GetVariant(Value);
  // Read-only variants are left alone.
  if (variant && !variant->IsReadOnly()) AccessOf(variant)->UpdateXml();
}

void TBrushLibrary::NotifyVariant(const TGUID& Value, TBrushVariantChangedContent Content) {
  if (FMessenger) FMessenger->Send<TBrushVariantChangedMessage>(this, Value, Content);
}

void TBrushLibrary::NotifyRestored(const TGUID& Value) {
  NotifyVariant(Value, TBrushVariantChangedContent::Input);
  NotifyVariant(Value, TBrushVariantChangedContent::Presets);
  NotifyVariant(Value, TBrushVariantChangedContent::Settings);
}

void TBrushLibrary::RestoreDefaultVariant(const TGUID& Value) {
  const auto variant = GetVariant(Value);
  if (!variant) return;
  AccessOf(variant)->ReloadFromXml();
  // Input, Presets and Settings messages go out only for the active variant.
  if (GetActiveVariant() == Value) NotifyRestored(Value);
}

void TBrushLibrary::RestoreAllDefaultVariants() {
  for (const auto& category : FCategories)
    for (const auto& variant : category->Variants()) AccessOf(variant)->ReloadFromXml();
  // Every variant is reloaded, but only the active one is announced, with an empty id when none is
  // active.
  NotifyRestored(GetActiveVariant());
}

}  // namespace velvorin
