#pragma once
// The brush library: every brush variant in its category, the categories of the
// standard "Brushes" folder first and the user's after them (a user folder of a
// standard category's name adds to that category), one active category with its
// active variant, order and active variants kept in the session, and the brush
// cache that carries the variants' live state from run to run.
#include <memory>
#include <string>

#include "platform/Container.h"
#include "presets/brushes/BrushLibraryCache.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/libraries/PresetLibrary.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

class IBrushCategoryAccess;

class TBrushLibrary : public TPresetLibrary, public IBrushLibrary {
 public:
  using TInject = velvorin::TInject<IStandardResources, IMessenger>;
  TBrushLibrary(std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IMessenger> Messenger);

  void Initialize(const std::string& CacheFile) override;
  void Release() override;
  bool LoadBrushes(const std::string& FolderName) override;
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;
  const TBrushCategoryList& Categories() override { return FCategories; }
  TGUID GetActiveCategory() override { return FActive; }
  void SetActiveCategory(const TGUID& Value) override { SetActiveCategoryInternal(Value, true); }
  TGUID GetActiveVariant() override;
  void SetActiveVariant(const TGUID& Value) override;
  std::shared_ptr<IBrushCategory> GetCategory(const TGUID& Value) override;
  std::shared_ptr<IBrushVariant> GetVariant(const TGUID& Value) override;
  TGUID AddVariant(const std::string& Source, const TGUID& Destination) override;
  TGUID AddVariant(const std::string& Source, const std::string& Destination) override;
  TGUID AddVariant(const TGUID& Source, const std::string& NewName, const TGUID& Destination) override;
  TGUID AddVariant(const TGUID& Source, const std::string& NewName, const std::string& Destination) override;
  void ArrangeCategory(const TGUID& Value, TBrushLibraryArrangePosition NewPos) override;
  void ArrangeVariant(const TGUID& Value, TBrushLibraryArrangePosition NewPos) override;
  void RemoveCategory(const TGUID& Value) override;
  void RemoveVariant(const TGUID& Value) override;
  void MoveVariant(const TGUID& Source, const TGUID& Destination) override;
  void MoveVariant(const TGUID& Source, const std::string& Destination) override;
  void SetDefaultVariant(const TGUID& Value) override;
  void RestoreDefaultVariant(const TGUID& Value) override;
  void RestoreAllDefaultVariants() override;

  TBrushLibraryCache& Cache() { return FCache; }

 private:
  friend class TBrushLibraryFactory;

  int32_t IndexOfCategory(const TGUID& Value) const;
  void AddCategory(std::shared_ptr<IBrushCategory> Category);
  std::shared_ptr<IBrushCategory> FindCategoryOfVariant(const TGUID& Value) const;
  std::shared_ptr<IBrushCategory> FindCategoryByName(const std::string& Name) const;
  std::shared_ptr<IBrushCategory> GetUserCategory(const std::string& Name);
  void SetActiveCategoryInternal(const TGUID& Value, bool Notify);
  void NotifyVariant(const TGUID& Value, TBrushVariantChangedContent Content);
  void NotifyRestored(const TGUID& Value);

  TBrushCategoryList FCategories;
  TGUID FActive;
  TBrushLibraryCache FCache;
  std::string FCacheFile;
  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<IMessenger> FMessenger;
};

}  // namespace velvorin
