#pragma once
// A brush category: a folder of variant definitions, standard (read-only) or the
// user's, with its variants in display order and one active variant.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "presets/interfaces/BrushLibrary.h"
#include "presets/libraries/PresetLibrary.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

class TBrushLibraryFactory;

// What the library and its factory do with a category besides what every user of
// IBrushCategory may.
class IBrushCategoryAccess {
 public:
  virtual ~IBrushCategoryAccess() = default;
  // Throws std::invalid_argument for a session value that is no GUID.
  virtual void LoadSession(const TSessionValues& Values) = 0;
  virtual void SaveSession(TSessionValues& Values) = 0;
  virtual std::string GetFolderName() = 0;
  virtual bool LoadVariants(const std::string& Folder, TBrushLibraryFactory& Factory) = 0;
  virtual TGUID AddVariant(const std::shared_ptr<IBrushVariant>& Value) = 0;
  // A definition file lying in the category's folder or its user folder.
  virtual TGUID AddVariant(const std::string& FileName) = 0;
  virtual void ArrangeVariant(const TGUID& Value, TBrushLibraryArrangePosition NewPos) = 0;
  virtual void RemoveVariant(const TGUID& Value, bool Delete) = 0;
  // Deletes the folder and the picture of a user category.
  virtual void Delete() = 0;
};

class TBrushCategory : public TPresetLibrary, public IBrushCategory, public IBrushCategoryAccess {
 public:
  TBrushCategory(const std::string& FolderName, std::shared_ptr<IMessenger> Messenger,
                 std::shared_ptr<IStandardResources> Resources);

  TGUID Id() override { return FId; }
  std::string GetName() override { return FName; }
  void SetName(const std::string& Value) override;
  bool IsReadOnly() override { return FReadOnly; }
  const TBrushVariantList& Variants() override { return FVariants; }
  std::shared_ptr<IBrushVariant> GetVariant(const TGUID& Value) override;
  TGUID GetActiveVariant() override { return FActive; }
  void SetActiveVariant(const TGUID& Value) override;

  void LoadSession(const TSessionValues& Values) override;
  void SaveSession(TSessionValues& Values) override;
  std::string GetFolderName() override;
  bool LoadVariants(const std::string& Folder, TBrushLibraryFactory& Factory) override;
  TGUID AddVariant(const std::shared_ptr<IBrushVariant>& Value) override;
  TGUID AddVariant(const std::string& FileName) override;
  void ArrangeVariant(const TGUID& Value, TBrushLibraryArrangePosition NewPos) override;
  void RemoveVariant(const TGUID& Value, bool Delete) override;
  void Delete() override;

  const std::string& FolderName() const { return FFolderName; }
  // "BrushVariant." and the id's 32 hexadecimal digits.
  std::string SessionKey() const;
  std::string UniqueVariantName(const std::string& Source) const;
  int32_t IndexOfVariant(const TGUID& Value) const;
  // True for a path in the category's folder or in the user folder of its name.
  bool OwnsPath(const std::string& Path);

 private:
  void Notify(TBrushCategoryChangedContent Content);

  std::string FFolderName;
  TGUID FId;
  std::string FName;
  bool FReadOnly;
  TBrushVariantList FVariants;
  TGUID FActive;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IStandardResources> FResources;
};

// List helpers the category and the library share: Move shifts the elements
// between; Arrange moves one place up or down and tells whether anything moved.
template <class T>
void MoveListItem(std::vector<T>& List, int32_t From, int32_t To) {
  T item = std::move(List[static_cast<size_t>(From)]);
  List.erase(List.begin() + From);
  List.insert(List.begin() + To, std::move(item));
}

template <class T>
bool ArrangeListItem(std::vector<T>& List, int32_t Index, TBrushLibraryArrangePosition NewPos) {
  if (Index < 0) return false;
  const int32_t offset = NewPos == TBrushLibraryArrangePosition::OneUp ? -1 : 1;
  const int32_t target = std::clamp<int32_t>(Index + offset, 0, static_cast<int32_t>(List.size()) - 1);
  if (target == Index) return false;
  MoveListItem(List, Index, target);
  return true;
}

}  // namespace velvorin
