#pragma once
// Asks where a brush variant goes: into an existing category or a new one the user
// names. The window changes nothing; its caller reads the choice and moves.
#include <memory>
#include <vector>

#include "presets/interfaces/BrushLibrary.h"
#include "ui/dialogs/DialogForm.h"

namespace velvorin {

class TQDLComboBox;
class TQDLEdit;
class TQDLLabel;

class TMoveBrushVariantForm : public TDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 441, ClientHeight = 96;
  TMoveBrushVariantForm(std::shared_ptr<IBrushLibrary> BrushLibrary, std::shared_ptr<ILocalization> Localization,
                        QWidget* Parent = nullptr);

  // Names the variant shown; "---" for one the library lacks.
  void ShowVariant(const TGUID& VariantID);
  // Empty while "Create new category" is chosen.
  TGUID TargetCategoryID() const;
  // The typed name with every character a file name cannot hold made "_".
  std::string NewCategoryName() const;

  TQDLLabel* VariantLabel() const { return FVariantLabel; }
  TQDLComboBox* TargetBox() const { return FTargetBox; }
  TQDLEdit* NameEdit() const { return FNameEdit; }
  TQDLLabel* NewCategoryLabel() const { return FLabel3; }

 private:
  void TargetBoxChange();

  std::shared_ptr<IBrushLibrary> FBrushLibrary;
  std::vector<std::shared_ptr<IBrushCategory>> FCategories;
  TQDLLabel* FVariantLabel;
  TQDLComboBox* FTargetBox;
  TQDLLabel* FLabel3;
  TQDLEdit* FNameEdit;
};

}  // namespace velvorin
