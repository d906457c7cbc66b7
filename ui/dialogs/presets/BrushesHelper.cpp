/*
 * Carries out the brush library's user actions for a category or variant id. Each action looks the
 * item up, refuses read-only items, and asks through the dialog services when a name or a
 * confirmation is needed. It checks name clashes and only then calls the library. Names are
 * compared both as stored and as shown after translation, and category names in their folder form.
 */
#include "ui/dialogs/presets/BrushesHelper.h"

#include "platform/Format.h"
#include "services/Common.h"
#include "services/interfaces/DialogAnswers.h"
#include "services/xml/XMLParser.h"
#include "ui/dialogs/presets/MoveBrushVariantForm.h"

namespace velvorin {

namespace {

// Kept untranslated; Warn translates them when shown.
const char* const CategoryExists = "That category already exists. Please choose a different name for this category.";
const char* const VariantExists = "That variant already exists. Please choose a different name for this variant.";

// Category names become folder names.
std::string AsFolderName(const std::string& Name) { return ReplaceInvalidFileNameChars(Name, "."); }

}  // namespace

TPresetManagerBrushesHelper::TPresetManagerBrushesHelper(std::shared_ptr<IBrushLibrary> BrushLibrary,
                                                         std::shared_ptr<IDialogs> Dialogs,
                                                         std::shared_ptr<IPresetDialogs> PresetDialogs,
                                                         std::shared_ptr<ILocalization> Localization)
    : FBrushLibrary(std::move(BrushLibrary)),
      FDialogs(std::move(Dialogs)),
      FPresetDialogs(std::move(PresetDialogs)),
      FLocalization(std::move(Localization)) {}

std::string TPresetManagerBrushesHelper::Translate(const std::string& Text) const {
  // Without a localization service the text is used as given; Shown below does the same for preset
  // names.
  return FLocalization ? FLocalization->TranslateText(Text) : Text;
}

std::string TPresetManagerBrushesHelper::Shown(const std::string& Name) const {
  return FLocalization ? FLocalization->TranslatePreset(Name) : Name;
}

void TPresetManagerBrushesHelper::Warn(const std::string& Text) {
  // Without a dialog service the warning is dropped.
  if (FDialogs) FDialogs->MessageBox(Translate(Text), TQDLMsgDlgType::Warning, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
}

bool TPresetManagerBrushesHelper::Confirm(const std::string& Text) { return AskYesNo(*FDialogs, Text); }

bool TPresetManagerBrushesHelper::CanRename(const TGUID& PresetID) {
  // An id is tried first as a category, then as a variant; an unknown id cannot be renamed.
  if (const auto category = FBrushLibrary->GetCategory(PresetID)) return !category->IsReadOnly();
  const auto variant = FBrushLibrary->GetVariant(PresetID);
  return variant && !variant->IsReadOnly();
}

bool TPresetManagerBrushesHelper::CanDelete(const TGUID& PresetID) {
  // At least one category must remain, and one variant in each category. A category goes only when
  // another exists, and a variant only when its category holds another.
  if (const auto category = FBrushLibrary->GetCategory(PresetID))
    return !category->IsReadOnly() && FBrushLibrary->Categories().size() > 1;
  // The variant is looked up category by category, because the count rule needs its owner.
  for (const auto& category : FBrushLibrary->Categories())
    if (const auto variant = category->GetVariant(PresetID))
      return !variant->IsReadOnly() && category->Variants().size() > 1;
  // An id that is neither a variant nor a category cannot be deleted.
  return false;
}

// Saving needs the same writable item as renaming.
bool TPresetManagerBrushesHelper::CanSave(const TGUID& PresetID) { return CanRename(PresetID); }

bool TPresetManagerBrushesHelper::CategoryNameExists(const std::string& Name) {
  const std::string folder = AsFolderName(Name);
  for (const auto& category : FBrushLibrary->Categories())
    if (xml::SameText(category->GetName(), folder) || xml::SameText(Shown(category->GetName()), folder)) return true;
  return false;
}

bool TPresetManagerBrushesHelper::VariantNameExistsIn(const TGUID& CategoryID, const std::string& Name) {
  const auto category = FBrushLibrary->GetCategory(CategoryID);
  // An unknown category holds no names.
  if (!category) return false;
  for (const auto& variant : category->Variants())
    if (xml::SameText(variant->GetName(), Name) || xml::SameText(Shown(variant->GetName()), Name)) return true;
  return false;
}

// Variant names are unique across the whole library, not only within a category.
bool TPresetManagerBrushesHelper::VariantNameExists(const std::string& Name) {
  for (const auto& category : FBrushLibrary->Categories())
    if (VariantNameExistsIn(category->Id(), Name)) return true;
  return false;
}

void TPresetManagerBrushesHelper::RenameCategory(const TGUID& CategoryID) {
  const auto category = FBrushLibrary->GetCategory(CategoryID);
  // Without a dialog service no name can be asked for.
  if (!category || category->IsReadOnly() || !FDialogs) return;
  const std::string shown = Shown(category->GetName());
  std::string name = shown;
  // The box starts with the shown name, and Cancel leaves everything unchanged.
  if (!FDialogs->InputQuery(Translate("Rename category"), Translate("Name:"), name)) return;
  // An empty name would make the brushes folder itself the category's folder.
  if (xml::Trim(name).empty() || AsFolderName(name) == shown) return;
  // Reached only for a changed, non-blank name; a clash warns and keeps the old name.
  if (CategoryNameExists(name)) return Warn(CategoryExists);
  // The name is stored as typed, not in its folder form.
  category->SetName(name);
}

void TPresetManagerBrushesHelper::RenameVariant(const TGUID& VariantID) {
  const auto variant = FBrushLibrary->GetVariant(VariantID);
  if (!variant || variant->IsReadOnly() || !FDialogs) return;
  const std::string shown = Shown(variant->GetName());
  std::string name = shown;
  if (!FDialogs->InputQuery(Translate("Rename variant"), Translate("Name:"), name)) return;
  if (xml::Trim(name).empty() || name == shown) return;
  // A variant name anywhere in the library blocks the rename, not only within this category.
  if (VariantNameExists(name)) return Warn(VariantExists);
  variant->SetName(name);
}

void TPresetManagerBrushesHelper::DeleteCategory(const TGUID& CategoryID) {
  const auto category = FBrushLibrary->GetCategory(CategoryID);
  if (!category || category->IsReadOnly()) return;
  const char* source = "Delete the category \"%s\"?";
  // The question names the category as shown. Any answer but Yes leaves the library unchanged.
  if (!Confirm(FormatTranslated(Translate(source), source, Shown(category->GetName())))) return;
  FBrushLibrary->RemoveCategory(CategoryID);
}

void TPresetManagerBrushesHelper::DeleteVariant(const TGUID& VariantID) {
  const auto variant = FBrushLibrary->GetVariant(VariantID);
  if (!variant || variant->IsReadOnly()) return;
  const char* source = "Delete the variant \"%s\"?";
  if (!Confirm(FormatTranslated(Translate(source), source, Shown(variant->GetName())))) return;
  FBrushLibrary->RemoveVariant(VariantID);
}

void TPresetManagerBrushesHelper::SetDefaultVariant(const TGUID& VariantID) {
  const auto variant = FBrushLibrary->GetVariant(VariantID);
  if (!variant || variant->IsReadOnly()) return;
  // The library is called only after the answer Yes.
  if (!Confirm(Translate("Do you want to create your own default for this variant?"))) return;
  FBrushLibrary->SetDefaultVariant(VariantID);
}

void TPresetManagerBrushesHelper::RestoreDefaultVariant(const TGUID& VariantID) {
  // Runs without a question or a read-only test.
  FBrushLibrary->RestoreDefaultVariant(VariantID);
}

void TPresetManagerBrushesHelper::RestoreAllDefaultVariants() {
  // Only this bulk restore asks first; the single restore above does not.
  if (!Confirm(Translate("Really delete all current variants and restore to original state?"))) return;
  FBrushLibrary->RestoreAllDefaultVariants();
}

bool TPresetManagerBrushesHelper::AskMoveTarget(const TGUID& VariantID, TGUID& Target, std::string& NewCategoryName) {
  // An answer set by SetAskMoveTarget replaces the modal window.
  if (FAskMoveTarget) return FAskMoveTarget(VariantID, Target, NewCategoryName);
  TMoveBrushVariantForm form(FBrushLibrary, FLocalization);
  form.ShowVariant(VariantID);
  // Cancel returns before Target and NewCategoryName are written.
  if (!form.ShowModal()) return false;
  Target = form.TargetCategoryID();
  NewCategoryName = form.NewCategoryName();
  return true;
}

void TPresetManagerBrushesHelper::MoveVariant(const TGUID& VariantID) {
  const auto variant = FBrushLibrary->GetVariant(VariantID);
  if (!variant || variant->IsReadOnly()) return;
  TGUID target;
  std::string newCategory;
  if (!AskMoveTarget(VariantID, target, newCategory)) return;
  // An empty target id means the user named a new category. A blank name does nothing, and a name
  // already taken warns.
  if (target == TGUID{}) {
    if (xml::Trim(newCategory).empty()) return;
    if (CategoryNameExists(newCategory)) return Warn(CategoryExists);
    FBrushLibrary->MoveVariant(VariantID, newCategory);
    return;
  }
  // Its own category holds the name too, so a move there is refused like any clash.
  if (!FBrushLibrary->GetCategory(target)) return;
  // Only the target's own variants are checked here, while renaming checks the whole library.
  if (VariantNameExistsIn(target, variant->GetName())) return Warn(VariantExists);
  FBrushLibrary->MoveVariant(VariantID, target);
}

void TPresetManagerBrushesHelper::SaveVariantAs(const TGUID& VariantID) {
  const auto variant = FBrushLibrary->GetVariant(VariantID);
  // Unlike rename, delete and move, a read-only source is accepted. Without the preset dialog
  // service nothing happens.
  if (!variant || !FPresetDialogs) return;
  std::string name = Translate("New variant"), categoryName;
  // The dialog starts on the active category. It may return another id, or an empty id with a new
  // category name.
  TGUID categoryId = FBrushLibrary->GetActiveCategory();
  if (!FPresetDialogs->SaveBrush(Translate("Save variant"), Translate("Name:"), name, categoryId, categoryName))
    return;
  // Nothing is saved without a name, or with neither a category id nor a new category name.
  if (name.empty() || (categoryId == TGUID{} && categoryName.empty())) return;
  if (VariantNameExists(name)) return Warn(VariantExists);
  const TGUID source = variant->Id();
  // An empty id sends the copy into a new category by name; otherwise it goes into the chosen
  // category.
  const TGUID saved = categoryId == TGUID{} ? FBrushLibrary->AddVariant(source, name, categoryName)
                                            : FBrushLibrary->AddVariant(source, name, categoryId);
  // The saved copy becomes the active variant.
  FBrushLibrary->SetActiveVariant(saved);
}

void TPresetManagerBrushesHelper::ArrangeCategory(const TGUID& CategoryID, TBrushLibraryArrangePosition NewPos) {
  // Order changes go straight to the library, without checks or questions.
  FBrushLibrary->ArrangeCategory(CategoryID, NewPos);
}

void TPresetManagerBrushesHelper::ArrangeVariant(const TGUID& VariantID, TBrushLibraryArrangePosition NewPos) {
  FBrushLibrary->ArrangeVariant(VariantID, NewPos);
}

}  // namespace velvorin
