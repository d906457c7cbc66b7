#pragma once
// The brush library's user operations for the preset manager, the brush menus and the
// brush palette: availability tests, rename, delete, move, save as, defaults and order,
// with the name checks and questions in front of the library's own operations.
#include <functional>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "ui/dialogs/interfaces/PresetDialogs.h"
#include "ui/dialogs/interfaces/PresetManagerHelpers.h"

namespace velvorin {

class TPresetManagerBrushesHelper : public IPresetManagerBrushesHelper {
 public:
  // Where a variant goes: a category id, or an empty id and the new category's name.
  using TAskMoveTarget = std::function<bool(const TGUID& VariantID, TGUID& Target, std::string& NewCategoryName)>;
  using TInject = velvorin::TInject<IBrushLibrary, IDialogs, IPresetDialogs, ILocalization>;
  TPresetManagerBrushesHelper(std::shared_ptr<IBrushLibrary> BrushLibrary, std::shared_ptr<IDialogs> Dialogs,
                              std::shared_ptr<IPresetDialogs> PresetDialogs,
                              std::shared_ptr<ILocalization> Localization);
  // Tests answer the move window's question without a window.
  void SetAskMoveTarget(TAskMoveTarget Value) { FAskMoveTarget = std::move(Value); }

  bool CanRename(const TGUID& PresetID) override;
  bool CanDelete(const TGUID& PresetID) override;
  bool CanSave(const TGUID& PresetID) override;
  void RenameCategory(const TGUID& CategoryID) override;
  void RenameVariant(const TGUID& VariantID) override;
  void DeleteCategory(const TGUID& CategoryID) override;
  void DeleteVariant(const TGUID& VariantID) override;
  void SetDefaultVariant(const TGUID& VariantID) override;
  void RestoreDefaultVariant(const TGUID& VariantID) override;
  void RestoreAllDefaultVariants() override;
  void MoveVariant(const TGUID& VariantID) override;
  void SaveVariantAs(const TGUID& VariantID) override;
  void ArrangeCategory(const TGUID& CategoryID, TBrushLibraryArrangePosition NewPos) override;
  void ArrangeVariant(const TGUID& VariantID, TBrushLibraryArrangePosition NewPos) override;

  // Names compared without regard to letter case, stored or as shown; a category name
  // as its folder would be named.
  bool CategoryNameExists(const std::string& Name);
  bool VariantNameExists(const std::string& Name);
  bool VariantNameExistsIn(const TGUID& CategoryID, const std::string& Name);

 private:
  std::string Translate(const std::string& Text) const;
  std::string Shown(const std::string& Name) const;
  void Warn(const std::string& Text);
  // True only for the answer Yes.
  bool Confirm(const std::string& Text);
  bool AskMoveTarget(const TGUID& VariantID, TGUID& Target, std::string& NewCategoryName);

  std::shared_ptr<IBrushLibrary> FBrushLibrary;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IPresetDialogs> FPresetDialogs;
  std::shared_ptr<ILocalization> FLocalization;
  TAskMoveTarget FAskMoveTarget;
};

}  // namespace velvorin
