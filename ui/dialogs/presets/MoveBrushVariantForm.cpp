/*
 * Builds the move dialog: a label naming the active variant, a combo of targets and a name box for
 * a new category. Combo index 0 is the create-new entry, and index i stands for FCategories[i-1],
 * a list copied when the dialog is built. TargetCategoryID maps back through that offset, and
 * TargetBoxChange keeps the name box enabled only while index 0 is chosen.
 */
#include "ui/dialogs/presets/MoveBrushVariantForm.h"

#include "services/Common.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Edit.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/Labl.h"

namespace velvorin {

TMoveBrushVariantForm::TMoveBrushVariantForm(std::shared_ptr<IBrushLibrary> BrushLibrary,
                                             std::shared_ptr<ILocalization> Localization, QWidget* Parent)
    : TDialogForm("MoveBrushVariantForm", "Move Brush Variant", ClientWidth, ClientHeight, std::move(Localization),
                  Parent),
      FBrushLibrary(std::move(BrushLibrary)) {
  auto* label1 = AddLabel("Label1", "Variant:", 8, 8);
  FVariantLabel = Place(new TQDLLabel(this), "VariantLabel", 100, 8, 210);
  auto* label2 = AddLabel("Label2", "Target:", 8, 37);
  FTargetBox = Place(new TQDLComboBox(this), "TargetBox", 100, 37, 210);
  FTargetBox->setMaxVisibleItems(16);
  FLabel3 = AddLabel("Label3", "New category:", 8, 66);
  FNameEdit = Place(new TQDLEdit(this), "NameEdit", 100, 66, 210);
  FinishSetup();
  if (FBrushLibrary) {
    // The categories are copied once, so the combo indices stay aligned with FCategories even if
    // the library changes while the dialog is open.
    for (const auto& category : FBrushLibrary->Categories()) FCategories.push_back(category);
    ShowVariant(FBrushLibrary->GetActiveVariant());
  }
  // Category names are presets: translated as such, not as form texts.
  FTargetBox->addItem(QString::fromStdString(_("Create new category")));
  for (const auto& category : FCategories)
    FTargetBox->addItem(QString::fromStdString(TFormHelper::TranslatePreset(category->GetName())));
  // The index is set before connect, so no change signal runs yet; the explicit TargetBoxChange
  // call below sets the first enabled state.
  FTargetBox->setCurrentIndex(0);
  connect(FTargetBox, &QComboBox::currentIndexChanged, this, [this] { TargetBoxChange(); });
  TargetBoxChange();
  ArrangeControlsEx({label1, label2, FLabel3}, {FVariantLabel, FTargetBox, FNameEdit},
                    int(TArrangeOption::NoMoveLeft) | int(TArrangeOption::KeepRightEdge));
}

void TMoveBrushVariantForm::ShowVariant(const TGUID& VariantID) {
  const auto variant = FBrushLibrary ? FBrushLibrary->GetVariant(VariantID) : nullptr;
  FVariantLabel->setText(variant ? QString::fromStdString(TFormHelper::TranslatePreset(variant->GetName()))
                                 : QStringLiteral("---"));
}

TGUID TMoveBrushVariantForm::TargetCategoryID() const {
  const int index = FTargetBox->currentIndex();
  // With three categories, index 2 gives FCategories[1]; index 0, or -1 when nothing is chosen,
  // gives an empty TGUID.
  return index >= 1 && size_t(index) <= FCategories.size() ? FCategories[size_t(index - 1)]->Id() : TGUID{};
}

std::string TMoveBrushVariantForm::NewCategoryName() const {
  return MakeValidFileName(FNameEdit->text().toStdString());
}

void TMoveBrushVariantForm::TargetBoxChange() {
  // The edit follows the label's state, so both are enabled together only for the create-new
  // entry.
  FLabel3->setEnabled(FTargetBox->currentIndex() == 0);
  FNameEdit->setEnabled(FLabel3->isEnabled());
}

}  // namespace velvorin
