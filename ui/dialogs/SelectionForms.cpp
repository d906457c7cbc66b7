/*
 * Builds the selection dialogs from tables of TFormControl rows. Properties renames the active
 * selection. Duplicate copies a selection into the same document, another one or a new one.
 * Feather and modify each take a single value. Load and save share TSelectionStoreForm's document
 * box, selection box and four operation buttons. Every document box holds display names while a
 * vector keeps the document IDs at the same indexes. When there is an active document it is the
 * first entry. -1 marks a new document or a new selection, and ChosenDocument returns -2 for the
 * first entry. Boxes are filled under FUpdateCount, so the change handlers ignore those fills.
 */
#include "ui/dialogs/SelectionForms.h"

#include <QButtonGroup>
#include <QComboBox>

#include "commands/SelectionCommands.h"
#include "document/DocumentData.h"
#include "document/SelectionAccess.h"
#include "document/Selections.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "services/Common.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Edit.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/TrackBarEdit.h"

namespace velvorin {

using namespace DialogMetrics;

namespace {

// Both patterns are translated through _() and passed to FormatTranslated with the untranslated
// text.
constexpr const char* CopyText = "%s Copy";
constexpr const char* UntitledText = "Untitled %d";

// A null document gives null data, so Active followed by DataOf copes with a missing service or no
// active document.
TDocumentData* DataOf(const std::shared_ptr<IDocument>& Document) { return Document ? Document->Data() : nullptr; }

std::shared_ptr<IDocument> Active(const std::shared_ptr<IDocuments>& Documents) {
  return Documents ? Documents->GetActive() : nullptr;
}

// Shows only the file-name part of the document's path; it is empty when the document has no data.
QString DocumentText(const std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = DataOf(Document);
  return data ? QString::fromStdString(ExtractFileName(data->FileName())) : QString();
}

// A track bar edit of a table with its range and starting value.
TQDLTrackBarEdit* RangedEdit(const TFormControls& Controls, const char* Name, int Min, int Max, int Value) {
  // The range is set before the value, so the starting value lands inside it.
  auto* edit = Controls.Get<TQDLTrackBarEdit>(Name);
  edit->SetMinValue(Min);
  edit->SetMaxValue(Max);
  edit->SetValue(Value);
  return edit;
}

using K = TFormControlKind;

// OneRowTop places the single row of the properties and feather dialogs.
constexpr int PropertiesWidth = 400, OneRowTop = Margin + 10;
// clang-format off
constexpr TFormControl PropertiesControls[] = {
    {K::Label, "Label1", {Margin + LabelLeft, OneRowTop}, "Name:"},
    {K::Edit, "NameEdit", {Margin + ControlLeft, OneRowTop, ButtonLeft(PropertiesWidth) - 2 * Margin - ControlLeft}},
};
// clang-format on

// The duplicate and the load and save dialogs share their width and their group.
constexpr int StoreWidth = 422, StoreGroupWidth = ButtonLeft(StoreWidth) - 2 * Margin;
// The group holds three rows. Its boxes fill the group's width after the label column, with 10
// pixels spare.
constexpr int StoreGroupHeight = GroupRowTop(3) - 6, StoreBoxWidth = StoreGroupWidth - ControlLeft - 10;
// These places are relative to GroupBox1, not to the form.
constexpr TFormPlace GroupLabelPlace(int Row) { return {LabelLeft, GroupRowTop(Row)}; }
constexpr TFormPlace GroupBoxPlace(int Row) { return {ControlLeft, GroupRowTop(Row), StoreBoxWidth}; }

// clang-format off
constexpr TFormControl DuplicateControls[] = {
    {K::Label, "Label1", {Margin + LabelLeft, Margin}, "Duplicate:"},
    {K::FixedLabel, "OriginalNameLabel", {Margin + ControlLeft, Margin, StoreGroupWidth - ControlLeft}},
    {K::Label, "Label2", {Margin + LabelLeft, Margin + RowSpacing}, "As:"},
    {K::Edit, "NewNameEdit", {Margin + ControlLeft, Margin + RowSpacing, StoreGroupWidth - ControlLeft}},
    {K::GroupBox, "GroupBox1", {Margin, Margin + 2 * RowSpacing + 4, StoreGroupWidth, StoreGroupHeight}, "Destination"},
    {K::Label, "Label3", GroupLabelPlace(0), "Document:", "GroupBox1"},
    {K::ComboBox, "TargetDocumentBox", GroupBoxPlace(0), nullptr, "GroupBox1"},
    {K::Label, "Label4", GroupLabelPlace(1), "Name:", "GroupBox1"},
    {K::Edit, "TargetNameEdit", GroupBoxPlace(1), nullptr, "GroupBox1"},
    {K::CheckBox, "InvertBox", {ControlLeft, GroupRowTop(2), 150}, "Invert", "GroupBox1"},
};
// clang-format on

constexpr int FeatherWidth = 362;
// clang-format off
constexpr TFormControl FeatherControls[] = {
    {K::Label, "Label1", {Margin + LabelLeft, OneRowTop}, "Radius:"},
    {K::TrackBarEdit, "RadiusEdit",
     {Margin + ControlLeft, OneRowTop, ButtonLeft(FeatherWidth) - 2 * Margin - ControlLeft}},
};
// clang-format on

constexpr int ModifyWidth = 362, ModifyGroupWidth = ButtonLeft(ModifyWidth) - 2 * Margin, ModifyGroupHeight = 68;
// clang-format off
constexpr TFormControl ModifyControls[] = {
    {K::GroupBox, "GroupBox", {Margin, Margin, ModifyGroupWidth, ModifyGroupHeight}, "Command"},
    {K::RadioButton, "ContractBtn", {LabelLeft, 20, 120}, "Contract", "GroupBox"},
    {K::RadioButton, "ExpandBtn", {LabelLeft, 20 + 24, 120}, "Expand", "GroupBox"},
    {K::Label, "Label1", {Margin + LabelLeft, Margin + ModifyGroupHeight + 10}, "Modify by"},
    {K::TrackBarEdit, "ValueEdit",
     {Margin + ControlLeft, Margin + ModifyGroupHeight + 10, ModifyGroupWidth - ControlLeft}},
};
// clang-format on

// The operations of the load and save dialogs, one radio button each, in the order of
// TTesselSelectionAddMode.
// clang-format off
constexpr TFormControl OperationControls[] = {
    {K::RadioButton, "NewSelectionBtn", {LabelLeft, 20, StoreGroupWidth - 2 * LabelLeft}, "New Selection"},
    {K::RadioButton, "AddSelectionBtn", {LabelLeft, 44, StoreGroupWidth - 2 * LabelLeft}, "Add to Selection"},
    {K::RadioButton, "SubtractSelectionBtn", {LabelLeft, 68, StoreGroupWidth - 2 * LabelLeft},
     "Subtract from Selection"},
    {K::RadioButton, "IntersectSelectionBtn", {LabelLeft, 92, StoreGroupWidth - 2 * LabelLeft},
     "Intersect with Selection"},
};
// clang-format on

// clang-format off
constexpr TFormControl LoadControls[] = {
    {K::CheckBox, "InvertBox", {ControlLeft, GroupRowTop(2), 150}, "Invert"},
};
// The name row takes row 2 of the destination group, where the load dialog puts its invert box.
constexpr TFormControl SaveControls[] = {
    {K::Label, "Label2", GroupLabelPlace(2), "Name:"},
    {K::Edit, "DestinationNameEdit", GroupBoxPlace(2)},
};
// clang-format on

}  // namespace

// --- Selection properties ---

TSelectionPropertiesForm::TSelectionPropertiesForm(std::shared_ptr<ILocalization> Localization,
                                                   std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("SelectionPropertiesForm", "Selection Properties", PropertiesWidth, 64,
                         std::move(Localization)) {
  const TFormControls controls = Build(PropertiesControls);
  FNameEdit = controls.Get<TQDLEdit>("NameEdit");
  FinishSetup();
  if (TDocumentData* data = DataOf(Active(Documents))) {
    // The selection is remembered by its index, and the parameter refers to it that way.
    FSelectionIndex = data->Selections()->ActiveIndex();
    // With no active selection the name edit stays empty.
    if (TSelectionItem* item = data->Selections()->Active()) FNameEdit->setText(QString::fromStdString(item->Name()));
  }
  ArrangeControlsEx({controls.Find("Label1")}, {FNameEdit}, 3);
}

std::unique_ptr<TCommandParameter> TSelectionPropertiesForm::GetParameter() {
  return std::make_unique<TSetSelectionPropertiesCommandParameter>(FSelectionIndex, FNameEdit->text().toStdString());
}

// --- Duplicate selection ---

TDuplicateSelectionForm::TDuplicateSelectionForm(std::shared_ptr<ILocalization> Localization,
                                                 std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("DuplicateSelectionForm", "Duplicate Selection", StoreWidth, 183, std::move(Localization)),
      FDocuments(std::move(Documents)) {
  // The dialog keeps the labels and edits whose enabling depends on the chosen target document.
  const TFormControls controls = Build(DuplicateControls);
  FOriginalNameLabel = controls.Get<TQDLLabel>("OriginalNameLabel");
  FLabel2 = controls.Get<TQDLLabel>("Label2");
  FNewNameEdit = controls.Get<TQDLEdit>("NewNameEdit");
  FTargetDocumentBox = controls.Get<TQDLComboBox>("TargetDocumentBox");
  FLabel4 = controls.Get<TQDLLabel>("Label4");
  FTargetNameEdit = controls.Get<TQDLEdit>("TargetNameEdit");
  FInvertBox = controls.Get<TQDLCheckBox>("InvertBox");
  FinishSetup();

  {
    const TUpdateGuard guard(FUpdateCount);
    const std::shared_ptr<IDocument> active = Active(FDocuments);
    if (TDocumentData* data = DataOf(active)) {
      FSelection = data->Selections()->Active();
      // The index is taken now, so the parameter names the selection that was active when the
      // dialog opened.
      FSelectionIndex = data->Selections()->IndexOf(FSelection);
      // The active document is always the first target, at index 0.
      FTargetDocuments.push_back(active->ID());
      FTargetDocumentBox->addItem(DocumentText(active));
      for (const std::shared_ptr<IDocument>& document : FDocuments->GetAll()) {
        // Null documents and the active one are skipped, so each other document appears once.
        if (!document || document->ID() == active->ID()) continue;
        FTargetDocuments.push_back(document->ID());
        FTargetDocumentBox->addItem(DocumentText(document));
      }
    }
    // "New" is always last and maps to -1. Without an active document it is the only entry.
    FTargetDocuments.push_back(-1);
    FTargetDocumentBox->addItem(QString::fromStdString(_("New")));
    FOriginalNameLabel->setText(FSelection ? QString::fromStdString(FSelection->Name()) : QString());
    FNewNameEdit->setText(QString::fromStdString(CopyName()));
    // Index 0 is the active document, or "New" when there is none.
    FTargetDocumentBox->setCurrentIndex(0);
    FTargetNameEdit->setText(QString::fromStdString(UntitledName()));
  }
  // The handler is connected only after filling, and then called once directly below to set the
  // initial enabling.
  connect(FTargetDocumentBox, &QComboBox::currentIndexChanged, this, [this] { TargetDocumentBoxChange(); });
  ArrangeControlsEx({controls.Find("Label1"), FLabel2}, {FOriginalNameLabel, FNewNameEdit}, 1);
  ArrangeControlsEx({controls.Find("Label3"), FLabel4}, {FTargetDocumentBox, FTargetNameEdit, FInvertBox}, 1);
  TargetDocumentBoxChange();
}

std::string TDuplicateSelectionForm::CopyName() const {
  return FormatTranslated(_(CopyText), CopyText, FSelection ? FSelection->Name() : std::string());
}

std::string TDuplicateSelectionForm::UntitledName() const {
  // The suggested name uses one more than TDocumentData::NewCount(). For example, a count of 2
  // gives "Untitled 3".
  return FormatTranslated(_(UntitledText), UntitledText, TDocumentData::NewCount() + 1);
}

void TDuplicateSelectionForm::TargetDocumentBoxChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  // The last entry is "New"; choosing it enables the new-document name, and any other entry
  // enables the copy name.
  const bool toNew = FTargetDocumentBox->currentIndex() == FTargetDocumentBox->count() - 1;
  FLabel2->setEnabled(!toNew);
  FNewNameEdit->setEnabled(!toNew);
  FLabel4->setEnabled(toNew);
  FTargetNameEdit->setEnabled(toNew);
}

std::unique_ptr<TCommandParameter> TDuplicateSelectionForm::GetParameter() {
  const int index = FTargetDocumentBox->currentIndex();
  // An index outside the list counts as a new document.
  const int32_t target = index >= 0 && index < int(FTargetDocuments.size()) ? FTargetDocuments[size_t(index)] : -1;
  std::string name;
  if (target == -1) {
    // The typed name is run through MakeValidFileName. If nothing is left, the default name is
    // used instead.
    name = MakeValidFileName(FTargetNameEdit->text().toStdString());
    if (name.empty()) name = UntitledName();
  } else {
    // When the target is an existing document, the copy's name comes from the "As" edit.
    name = MakeValidFileName(FNewNameEdit->text().toStdString());
    if (name.empty()) name = CopyName();
  }
  return std::make_unique<TDuplicateSelectionCommandParameter>(FSelectionIndex, name, FInvertBox->isChecked(), target);
}

// --- Feather, modify ---

TFeatherSelectionForm::TFeatherSelectionForm(std::shared_ptr<ILocalization> Localization)
    : TCommandDialogForm("FeatherSelectionForm", "Feather", FeatherWidth, 63, std::move(Localization)) {
  const TFormControls controls = Build(FeatherControls);
  // The radius runs from 1 to 1000 and starts at 20.
  FRadiusEdit = RangedEdit(controls, "RadiusEdit", 1, 1000, 20);
  FinishSetup();
  ArrangeControlsEx({controls.Find("Label1")}, {FRadiusEdit}, 1);
}

std::unique_ptr<TCommandParameter> TFeatherSelectionForm::GetParameter() {
  return std::make_unique<TFeatherSelectionCommandParameter>(FRadiusEdit->Value());
}

TModifySelectionForm::TModifySelectionForm(std::shared_ptr<ILocalization> Localization)
    : TCommandDialogForm("ModifySelectionForm", "Modify", ModifyWidth, 120, std::move(Localization)) {
  const TFormControls controls = Build(ModifyControls);
  FContractBtn = controls.Get<TQDLRadioButton>("ContractBtn");
  FExpandBtn = controls.Get<TQDLRadioButton>("ExpandBtn");
  // Contract is the default.
  FContractBtn->setChecked(true);
  // The amount runs from 1 to 1000 and starts at 10.
  FValueEdit = RangedEdit(controls, "ValueEdit", 1, 1000, 10);
  FinishSetup();
  ArrangeControlsEx({controls.Find("Label1")}, {FValueEdit}, 3);
}

std::unique_ptr<TCommandParameter> TModifySelectionForm::GetParameter() {
  return std::make_unique<TModifySelectionCommandParameter>(
      FContractBtn->isChecked() ? TModifySelectionKind::Contract : TModifySelectionKind::Expand, FValueEdit->Value());
}

// --- Load, save ---

TSelectionStoreForm::TSelectionStoreForm(const char* Name, const char* Caption, int ClientHeight,
                                         std::shared_ptr<ILocalization> Localization,
                                         std::shared_ptr<IDocuments> Documents, bool Destination)
    : TCommandDialogForm(Name, Caption, StoreWidth, ClientHeight, std::move(Localization)),
      FDocuments(std::move(Documents)),
      FDestination(Destination) {
  // The first group names its boxes after the way the selection goes.
  using Kind = TFormControlKind;
  // clang-format off
  const TFormControl rows[] = {
      {Kind::GroupBox, "GroupBox1", {Margin, Margin, StoreGroupWidth, StoreGroupHeight},
       Destination ? "Destination" : "Source"},
      {Kind::Label, "Label3", GroupLabelPlace(0), "Document:", "GroupBox1"},
      {Kind::ComboBox, Destination ? "DestinationDocumentBox" : "SourceDocumentBox", GroupBoxPlace(0), nullptr,
       "GroupBox1"},
      {Kind::Label, "Label4", GroupLabelPlace(1), "Selection:", "GroupBox1"},
      {Kind::ComboBox, Destination ? "DestinationSelectionBox" : "SourceSelectionBox", GroupBoxPlace(1), nullptr,
       "GroupBox1"},
      {Kind::GroupBox, "GroupBox2", {Margin, Margin + StoreGroupHeight + 7, StoreGroupWidth, 22 + 4 * 24}, "Operation"},
  };
  // clang-format on
  const TFormControls controls = Build(rows);
  // The first group's box names depend on Destination.
  FGroupBox1 = controls.Get<TQDLGroupBox>("GroupBox1");
  FGroupBox2 = controls.Get<TQDLGroupBox>("GroupBox2");
  // The names are read back from the same table, so the lookups always match the names that were
  // chosen.
  FDocumentBox = controls.Get<TQDLComboBox>(rows[2].Name);
  FSelectionBox = controls.Get<TQDLComboBox>(rows[4].Name);
  // The button group makes the four operations exclusive.
  auto* buttons = new QButtonGroup(this);
  const TFormControls operations = BuildForm(*FGroupBox2, OperationControls);
  // FOperationBtns follows OperationControls, which is in TTesselSelectionAddMode order. Mode()
  // and OperationBtn depend on this when they cast between index and mode.
  for (const TFormControl& row : OperationControls) {
    auto* button = operations.Get<TQDLRadioButton>(row.Name);
    buttons->addButton(button);
    FOperationBtns.push_back(button);
  }
  // Index 0, New Selection, is the default.
  FOperationBtns[0]->setChecked(true);
}

TQDLRadioButton* TSelectionStoreForm::OperationBtn(TTesselSelectionAddMode Mode) const {
  // Indexes by the mode's value, so the mode must be below the number of buttons.
  return FOperationBtns[size_t(Mode)];
}

TTesselSelectionAddMode TSelectionStoreForm::Mode() const {
  for (size_t i = 0; i < FOperationBtns.size(); ++i)
    if (FOperationBtns[i]->isChecked()) return TTesselSelectionAddMode(i);
  // Returns Normal when no button is checked.
  return TTesselSelectionAddMode::Normal;
}

void TSelectionStoreForm::FillDocuments() {
  const TUpdateGuard guard(FUpdateCount);
  // Both lists are cleared together, so the box rows and FIdentifiers stay index-aligned.
  FDocumentBox->clear();
  FIdentifiers.clear();
  const std::shared_ptr<IDocument> active = Active(FDocuments);
  TDocumentData* activeData = DataOf(active);
  // Without an active document both the box and the list stay empty.
  if (!activeData) return;
  FIdentifiers.push_back(active->ID());
  FDocumentBox->addItem(DocumentText(active));
  for (const std::shared_ptr<IDocument>& document : FDocuments->GetAll()) {
    TDocumentData* data = DataOf(document);
    if (!data || document->ID() == active->ID()) continue;
    // Saved selections are masks of the document's size: only those of the same size fit.
    if (data->Width() != activeData->Width() || data->Height() != activeData->Height()) continue;
    // Other documents without saved selections are skipped; the active one is listed even when it
    // has none.
    if (data->Selections()->Count() == 0) continue;
    FIdentifiers.push_back(document->ID());
    FDocumentBox->addItem(DocumentText(document));
  }
  FDocumentBox->setCurrentIndex(0);
}

int32_t TSelectionStoreForm::ChosenDocument() const {
  const int index = FDocumentBox->currentIndex();
  // An index out of range and the first entry, the active document, both give -2. Other entries
  // give their document ID.
  if (index < 0 || index >= int(FIdentifiers.size())) return -2;
  return index == 0 ? -2 : FIdentifiers[size_t(index)];
}

void TSelectionStoreForm::FillSelections() {
  const TUpdateGuard guard(FUpdateCount);
  FSelectionBox->clear();
  const int index = FDocumentBox->currentIndex();
  // An empty or out-of-range document choice leaves the selection box empty.
  if (index < 0 || index >= int(FIdentifiers.size()) || !FDocuments) return;
  TDocumentData* data = DataOf(FDocuments->Get(FIdentifiers[size_t(index)]));
  if (!data) return;
  TSelections* selections = data->Selections();
  for (int32_t i = 0; i < selections->Count(); ++i)
    FSelectionBox->addItem(QString::fromStdString(selections->Get(i)->Name()));
  // For saving, "New" is appended last. The box starts at "New" when there are no saved
  // selections, and otherwise at the active index raised to at least 0.
  if (FDestination) {
    FSelectionBox->addItem(QString::fromStdString(_("New")));
    FSelectionBox->setCurrentIndex(selections->Count() == 0 ? 0 : std::max(0, selections->ActiveIndex()));
  } else {
    // For loading, the active index is used as is; a value of -1 leaves no row chosen.
    FSelectionBox->setCurrentIndex(selections->ActiveIndex());
  }
}

TLoadSelectionForm::TLoadSelectionForm(std::shared_ptr<ILocalization> Localization,
                                       std::shared_ptr<IDocuments> Documents)
    : TSelectionStoreForm("LoadSelectionForm", "Load Selection", 252, std::move(Localization), std::move(Documents),
                          false) {
  // The invert box goes into row 2 of the source group.
  FInvertBox = BuildForm(*FGroupBox1, LoadControls).Get<TQDLCheckBox>("InvertBox");
  FinishSetup();
  const TDocumentData* active = DataOf(Active(FDocuments));
  // Without a present selection in the active document, the add, subtract and intersect buttons
  // are disabled, leaving only New Selection.
  const bool present = active && active->Selection()->IsPresent();
  for (size_t i = 1; i < FOperationBtns.size(); ++i) FOperationBtns[i]->setEnabled(present);
  // Documents must be filled first, because FillSelections reads the document box's current index.
  FillDocuments();
  FillSelections();
  connect(FDocumentBox, &QComboBox::currentIndexChanged, this, [this] { SourceDocumentBoxChange(); });
  ArrangeControlsEx({FGroupBox1->findChild<QWidget*>(QStringLiteral("Label3")),
                     FGroupBox1->findChild<QWidget*>(QStringLiteral("Label4"))},
                    {FDocumentBox, FSelectionBox, FInvertBox}, 3);
}

void TLoadSelectionForm::SourceDocumentBoxChange() {
  if (FUpdateCount != 0) return;
  // A new source document refills the selection list with that document's saved selections.
  FillSelections();
}

std::unique_ptr<TCommandParameter> TLoadSelectionForm::GetParameter() {
  // The selection is passed as its box row, which matches the order used by selections->Get(i).
  return std::make_unique<TLoadSelectionCommandParameter>(ChosenDocument(), FSelectionBox->currentIndex(), Mode(),
                                                          FInvertBox->isChecked());
}

TSaveSelectionForm::TSaveSelectionForm(std::shared_ptr<ILocalization> Localization,
                                       std::shared_ptr<IDocuments> Documents)
    : TSelectionStoreForm("SaveSelectionForm", "Save Selection", 259, std::move(Localization), std::move(Documents),
                          true) {
  const TFormControls controls = BuildForm(*FGroupBox1, SaveControls);
  FLabel2 = controls.Get<TQDLLabel>("Label2");
  FDestinationNameEdit = controls.Get<TQDLEdit>("DestinationNameEdit");
  FinishSetup();
  FillDocuments();
  FillSelections();
  ApplyEnabling();
  connect(FDocumentBox, &QComboBox::currentIndexChanged, this, [this] { DestinationDocumentBoxChange(); });
  connect(FSelectionBox, &QComboBox::currentIndexChanged, this, [this] { DestinationSelectionBoxChange(); });
  ArrangeControlsEx({FGroupBox1->findChild<QWidget*>(QStringLiteral("Label3")),
                     FGroupBox1->findChild<QWidget*>(QStringLiteral("Label4")), FLabel2},
                    {FDocumentBox, FSelectionBox, FDestinationNameEdit}, 3);
}

int32_t TSaveSelectionForm::ChosenSelection() const {
  const int index = FSelectionBox->currentIndex();
  // The last row, "New", gives -1. For example, with three saved selections plus "New", index 3
  // gives -1.
  return index < 0 || index == FSelectionBox->count() - 1 ? -1 : index;
}

void TSaveSelectionForm::ApplyEnabling() {
  const bool toNew = ChosenSelection() == -1;
  FLabel2->setEnabled(toNew);
  FDestinationNameEdit->setEnabled(toNew);
  for (size_t i = 1; i < FOperationBtns.size(); ++i) FOperationBtns[i]->setEnabled(!toNew);
  // Saving into a new selection forces New Selection, because the other operations need an
  // existing target.
  if (toNew) FOperationBtns[0]->setChecked(true);
}

void TSaveSelectionForm::DestinationDocumentBoxChange() {
  if (FUpdateCount != 0) return;
  // Refilling resets the chosen selection, so the enabling is applied again.
  FillSelections();
  ApplyEnabling();
}

void TSaveSelectionForm::DestinationSelectionBoxChange() {
  if (FUpdateCount != 0) return;
  ApplyEnabling();
}

std::unique_ptr<TCommandParameter> TSaveSelectionForm::GetParameter() {
  std::string name = MakeValidFileName(FDestinationNameEdit->text().toStdString());
  if (name.empty()) {
    const int index = FDocumentBox->currentIndex();
    TDocumentData* data = index >= 0 && index < int(FIdentifiers.size()) && FDocuments
                              ? DataOf(FDocuments->Get(FIdentifiers[size_t(index)]))
                              : nullptr;
    constexpr const char* source = "Selection %d";
    // An empty name defaults to one more than the chosen document's saved-selection count, so 2
    // gives "Selection 3". Without document data the name stays empty.
    if (data) name = FormatTranslated(_(source), source, data->Statistics()->SelectionCount() + 1);
  }
  return std::make_unique<TSaveSelectionCommandParameter>(ChosenDocument(), ChosenSelection(), name, Mode());
}

}  // namespace velvorin
