/*
 * Implements one brush category over a folder of variant definition files. The constructor takes
 * the id and name from the folder's base name and marks shipped folders read-only. Variants are
 * kept in display order with one active id. Renaming, adding, removing and deleting change both
 * the files and the in-memory list, then send a category-changed message when a messenger was
 * given. The session keeps the active variant and the order under a key built from the category
 * id.
 */
#include "presets/brushes/BrushCategory.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/Folders.h"
#include "presets/brushes/BrushFiles.h"
#include "presets/brushes/BrushId.h"
#include "presets/brushes/BrushLibraryFactory.h"
#include "presets/brushes/BrushVariant.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/PresetLocation.h"
#include "services/ApplicationFolders.h"
#include "services/Common.h"
#include "services/xml/XMLParser.h"

namespace velvorin {

namespace fs = std::filesystem;

namespace {

// Null when the variant does not implement IBrushVariantAccess; callers then skip the step.
std::shared_ptr<IBrushVariantAccess> AccessOf(const std::shared_ptr<IBrushVariant>& Variant) {
  return std::dynamic_pointer_cast<IBrushVariantAccess>(Variant);
}

// A category picture that is not there is no reason to stop renaming or deleting.
void RemoveIfThere(const std::string& FileName) {
  // An error while checking counts as "not there", but fs::remove itself can still throw.
  std::error_code error;
  if (fs::exists(FileName, error)) fs::remove(FileName);
}

}  // namespace

// The id comes from the folder's base name, with ASCII case ignored, so folders "pencils" and
// "Pencils" give the same category id.
TBrushCategory::TBrushCategory(const std::string& FolderName, std::shared_ptr<IMessenger> Messenger,
                               std::shared_ptr<IStandardResources> Resources)
    : FFolderName(ExcludeTrailingPathDelimiter(FolderName)),
      FId(BrushIDFromName(BaseNameOf(FolderName))),
      FName(BaseNameOf(FolderName)),
      FReadOnly(IsShippedPresetFile(FolderName)),
      FMessenger(std::move(Messenger)),
      FResources(std::move(Resources)) {}

void TBrushCategory::Notify(TBrushCategoryChangedContent Content) {
  if (FMessenger) FMessenger->Send<TBrushCategoryChangedMessage>(this, FId, Content);
}

std::string TBrushCategory::SessionKey() const {
  std::string digits;
  for (char c : IdToString(FId))
    if (c != '{' && c != '}' && c != '-') digits += c;
  return "BrushVariant." + digits;
}

std::string TBrushCategory::GetFolderName() { return BaseNameOf(FFolderName); }

// Collects every current variant name and lets FreeName pick one that none of them has, starting
// from Source.
std::string TBrushCategory::UniqueVariantName(const std::string& Source) const {
  std::vector<std::string> names;
  for (const auto& variant : FVariants) names.push_back(variant->GetName());
  return FreeName(Source, names, nullptr);
}

// Linear search over the display order; -1 when no variant has the id.
int32_t TBrushCategory::IndexOfVariant(const TGUID& Value) const {
  for (size_t i = 0; i < FVariants.size(); ++i)
    if (FVariants[i]->Id() == Value) return static_cast<int32_t>(i);
  return -1;
}

std::shared_ptr<IBrushVariant> TBrushCategory::GetVariant(const TGUID& Value) {
  const int32_t index = IndexOfVariant(Value);
  return index < 0 ? nullptr : FVariants[static_cast<size_t>(index)];
}

// A Delete clears FFolderName, so after it only the user-folder test below can match.
bool TBrushCategory::OwnsPath(const std::string& Path) {
  if (!FFolderName.empty() && IsPathInFolder(Path, FFolderName)) return true;
  // The user folder of the category's name, its letter case ignored as the category
  // ids ignore it ("pencils" adds to "Pencils").
  const fs::path relative =
      fs::path(Path).lexically_normal().lexically_relative(fs::path(GetUserBrushesFolder()).lexically_normal());
  // The comparison is lexical, so symlinks are not resolved. Paths on another root give an empty
  // result, and paths above the user folder start with "..". For example, a user folder of U and a
  // Path of U/pencils/a.xml give "pencils/a.xml", whose first part matches the category "Pencils".
  return !relative.empty() && *relative.begin() != ".." &&
         xml::SameText(relative.begin()->string(), GetFolderName());
}

void TBrushCategory::SetName(const std::string& Value) {
  const std::string name = ReplaceInvalidFileNameChars(Value, ".");
  // Invalid file-name characters become ".", so the name compared here is the one the folder will
  // get. Read-only categories are never renamed.
  if (name == FName || FReadOnly) return;
  const std::string folder = PathCombine(GetUserBrushesFolder(), name);
  // The folder always moves into the user brushes folder. fs::rename throws on failure before any
  // member changes.
  fs::rename(FFolderName, folder);
  const std::string oldPicture = PathCombine(GetUserBrushesFolder(), FName + ".jpg");
  if (fs::exists(oldPicture)) fs::rename(oldPicture, PathCombine(GetUserBrushesFolder(), name + ".jpg"));
  FName = name;
  FFolderName = folder;
  // The definitions moved with their folder.
  for (const auto& variant : FVariants)
    if (const auto access = AccessOf(variant)) access->FolderMoved(folder);
  Notify(TBrushCategoryChangedContent::Name);
}

void TBrushCategory::SetActiveVariant(const TGUID& Value) {
  // Unknown ids are ignored. A known id sends the active-changed message even when it is already
  // active.
  if (IndexOfVariant(Value) < 0) return;
  FActive = Value;
  if (FMessenger) FMessenger->Send<TBrushLibraryActiveChangedMessage>(this, FId, Value);
}

void TBrushCategory::LoadSession(const TSessionValues& Values) {
  const std::string key = SessionKey();
  if (const auto found = Values.find(key); found != Values.end()) {
    const auto id = StringToId(found->second);
    // The library catches this and logs it as a failed session load. A valid id of a variant that
    // is gone is simply not applied.
    if (!id) throw std::invalid_argument("Not an id: " + found->second);
    if (IndexOfVariant(*id) >= 0) FActive = *id;
  }
  // The order saved under the same key is replayed on FVariants by looking up ids and moving items
  // by index.
  ApplyOrder(
      LoadOrder(Values, key), static_cast<int32_t>(FVariants.size()),
      [this](const TGUID& Id) { return IndexOfVariant(Id); },
      [this](int32_t From, int32_t To) { MoveListItem(FVariants, From, To); });
}

void TBrushCategory::SaveSession(TSessionValues& Values) {
  const std::string key = SessionKey();
  // Written even when FActive is the empty id.
  Values[key] = IdToString(FActive);
  SaveOrder(Values, key, static_cast<int32_t>(FVariants.size()),
            [this](int32_t Index) { return FVariants[static_cast<size_t>(Index)]->Id(); });
}

bool TBrushCategory::LoadVariants(const std::string& Folder, TBrushLibraryFactory& Factory) {
  // Returns false for a folder this category does not own or that holds no definition files.
  if (!OwnsPath(Folder)) return false;
  const std::vector<std::string> files = Factory.GetVariantFiles(Folder);
  if (files.empty()) return false;
  // Appends without checking for duplicates, so a second folder adds after the first.
  for (const std::string& file : files) FVariants.push_back(Factory.GetVariant(file));
  // This makes the first variant of the whole list active, not the first of this folder, and sends
  // the active-changed message.
  SetActiveVariant(FVariants.front()->Id());
  return true;
}

TGUID TBrushCategory::AddVariant(const std::shared_ptr<IBrushVariant>& Value) {
  // A null pointer or a pointer already in the list gives the empty id. A different object with an
  // id already present is not checked here.
  if (!Value || std::find(FVariants.begin(), FVariants.end(), Value) != FVariants.end()) return {};
  FVariants.push_back(Value);
  // Only the very first variant becomes active, without an active-changed message.
  if (FVariants.size() == 1) FActive = Value->Id();
  Notify(TBrushCategoryChangedContent::Add);
  return Value->Id();
}

TGUID TBrushCategory::AddVariant(const std::string& FileName) {
  // A missing file or one outside the owned paths gives the empty id.
  if (!FileExists(FileName) || !OwnsPath(FileName)) return {};
  auto [id, name] = TBrushVariantXMLReader::ReadIdAndName(FileName);
  // A file naming neither gets what the variant would take from its file name, so
  // the checks below see the id and name it will have.
  if (IsEmptyId(id)) id = BrushIDFromName(BaseNameOf(FileName));
  if (name.empty()) name = BaseNameOf(FileName);
  // The file is written again only when its id or name has to change: a safe write
  // costs two flushes to the disk, which a package of many brushes would pay each.
  const bool takenId = IndexOfVariant(id) >= 0;
  const std::string unique = UniqueVariantName(name);
  // Shipped files are never rewritten, so a clash of theirs stays. For example, a user file
  // Wet.xml without a name, added where a variant "Wet" exists, gets a new id only if its id
  // clashes, and gets the name FreeName picks.
  if (!IsShippedPresetFile(FileName) && (takenId || unique != name)) {
    TBrushVariantXMLUpdater updater(FileName);
    if (takenId) updater.SetId(CreateId());
    updater.SetName(unique);
    updater.WriteFile();
  }
  return AddVariant(TBrushVariant::CreateFromResource(FileName, FResources, FMessenger));
}

void TBrushCategory::ArrangeVariant(const TGUID& Value, TBrushLibraryArrangePosition NewPos) {
  // An unknown id, or a move past either end (index 0 with OneUp clamps back to 0), moves nothing
  // and sends no message.
  if (!ArrangeListItem(FVariants, IndexOfVariant(Value), NewPos)) return;
  if (FMessenger)
    FMessenger->Send<TBrushVariantChangedMessage>(this, Value, TBrushVariantChangedContent::Arrange);
}

void TBrushCategory::RemoveVariant(const TGUID& Value, bool Delete) {
  const int32_t index = IndexOfVariant(Value);
  // The last variant and read-only variants are never removed.
  if (index < 0 || FVariants.size() == 1) return;
  const auto variant = FVariants[static_cast<size_t>(index)];
  if (variant->IsReadOnly()) return;
  FVariants.erase(FVariants.begin() + index);
  if (Delete)
    if (const auto access = AccessOf(variant)) access->Delete();
  // The active variant falls back to the previous neighbour: removing active index 2 activates the
  // new index 1, and removing index 0 activates the former index 1. No active-changed message is
  // sent here.
  if (FActive == Value) FActive = FVariants[static_cast<size_t>(std::max(0, index - 1))]->Id();
  Notify(TBrushCategoryChangedContent::Remove);
}

void TBrushCategory::Delete() {
  if (FReadOnly) return;
  FVariants.clear();
  FActive = {};
  // fs::remove_all throws on failure after the list has already been cleared.
  fs::remove_all(FFolderName);
  RemoveIfThere(FFolderName + ".jpg");
  FFolderName.clear();
  Notify(TBrushCategoryChangedContent::Delete);
}

}  // namespace velvorin
