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

constexpr const char* CopyText = "%s Copy";
constexpr const char* UntitledText = "Untitled %d";

TDocumentData* DataOf(const std::shared_ptr<IDocument>& Document) { return Document ? Document->Data() : nullptr; }

std::shared_ptr<IDocument> Active(const std::shared_ptr<IDocuments>& Documents) {
  return Documents ? Documents->GetActive() : nullptr;
}

QString DocumentText(const std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = DataOf(Document);
  return data ? QString::fromStdString(ExtractFileName(data->FileName())) : QString();
}

TQDLTrackBarEdit* NewTrackBarEdit(QWidget* Parent, const char* Name, int Min, int Max, int Value) {
  auto* edit = new TQDLTrackBarEdit(Parent);
  edit->setObjectName(QString::fromLatin1(Name));
  edit->SetMinValue(Min);
  edit->SetMaxValue(Max);
  edit->SetValue(Value);
  return edit;
}

// A label at the left of a row of a group box.
TQDLLabel* GroupLabel(QWidget* Group, const char* Name, const char* Text, int Top) {
  auto* label = new TQDLLabel(QString::fromUtf8(Text), Group);
  label->setObjectName(QString::fromLatin1(Name));
  label->setGeometry(LabelLeft, Top, 60, RowHeight);
  label->SetAutoWidth(true);
  return label;
}

template <class T>
T* InGroup(T* Control, const char* Name, int X, int Y, int Width) {
  Control->setObjectName(QString::fromLatin1(Name));
  Control->setGeometry(X, Y, Width, RowHeight);
  return Control;
}

}  // namespace

// --- Selection properties ---

TSelectionPropertiesForm::TSelectionPropertiesForm(std::shared_ptr<ILocalization> Localization,
                                                   std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("SelectionPropertiesForm", "Selection Properties", 400, 64, std::move(Localization)) {
  TQDLLabel* label = AddLabel("Label1", "Name:", Margin + LabelLeft, Margin + 10);
  FNameEdit = Place(new TQDLEdit(this), "NameEdit", Margin + ControlLeft, Margin + 10,
                    ButtonLeft(400) - 2 * Margin - ControlLeft);
  FinishSetup();
  if (TDocumentData* data = DataOf(Active(Documents))) {
    FSelectionIndex = data->Selections()->ActiveIndex();
    if (TSelectionItem* item = data->Selections()->Active()) FNameEdit->setText(QString::fromStdString(item->Name()));
  }
  ArrangeControlsEx({label}, {FNameEdit}, 3);
}

std::unique_ptr<TCommandParameter> TSelectionPropertiesForm::GetParameter() {
  return std::make_unique<TSetSelectionPropertiesCommandParameter>(FSelectionIndex, FNameEdit->text().toStdString());
}

// --- Duplicate selection ---

TDuplicateSelectionForm::TDuplicateSelectionForm(std::shared_ptr<ILocalization> Localization,
                                                 std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("DuplicateSelectionForm", "Duplicate Selection", 422, 183, std::move(Localization)),
      FDocuments(std::move(Documents)) {
  const int width = ButtonLeft(422) - 2 * Margin;
  TQDLLabel* label1 = AddLabel("Label1", "Duplicate:", Margin + LabelLeft, Margin);
  FOriginalNameLabel = Place(new TQDLLabel(this), "OriginalNameLabel", Margin + ControlLeft, Margin, width - ControlLeft);
  TQDLLabel* label2 = AddLabel("Label2", "As:", Margin + LabelLeft, Margin + RowSpacing);
  FLabel2 = label2;
  FNewNameEdit = Place(new TQDLEdit(this), "NewNameEdit", Margin + ControlLeft, Margin + RowSpacing, width - ControlLeft);
  auto* group = Place(new TQDLGroupBox(QStringLiteral("Destination"), this), "GroupBox1", Margin,
                      Margin + 2 * RowSpacing + 4, width, 22 + 3 * RowSpacing - 6);
  TQDLLabel* label3 = GroupLabel(group, "Label3", "Document:", 22);
  FTargetDocumentBox = InGroup(new TQDLComboBox(group), "TargetDocumentBox", ControlLeft, 22, width - ControlLeft - 10);
  TQDLLabel* label4 = GroupLabel(group, "Label4", "Name:", 22 + RowSpacing);
  FLabel4 = label4;
  FTargetNameEdit = InGroup(new TQDLEdit(group), "TargetNameEdit", ControlLeft, 22 + RowSpacing, width - ControlLeft - 10);
  FInvertBox = InGroup(new TQDLCheckBox(QStringLiteral("Invert"), group), "InvertBox", ControlLeft,
                       22 + 2 * RowSpacing, 150);
  FinishSetup();

  {
    const TUpdateGuard guard(FUpdateCount);
    const std::shared_ptr<IDocument> active = Active(FDocuments);
    if (TDocumentData* data = DataOf(active)) {
      FSelection = data->Selections()->Active();
      FSelectionIndex = data->Selections()->IndexOf(FSelection);
      FTargetDocuments.push_back(active->ID());
      FTargetDocumentBox->addItem(DocumentText(active));
      for (const std::shared_ptr<IDocument>& document : FDocuments->GetAll()) {
        if (!document || document->ID() == active->ID()) continue;
        FTargetDocuments.push_back(document->ID());
        FTargetDocumentBox->addItem(DocumentText(document));
      }
    }
    FTargetDocuments.push_back(-1);
    FTargetDocumentBox->addItem(QString::fromStdString(_("New")));
    FOriginalNameLabel->setText(FSelection ? QString::fromStdString(FSelection->Name()) : QString());
    FNewNameEdit->setText(QString::fromStdString(CopyName()));
    FTargetDocumentBox->setCurrentIndex(0);
    FTargetNameEdit->setText(QString::fromStdString(UntitledName()));
  }
  connect(FTargetDocumentBox, &QComboBox::currentIndexChanged, this, [this] { TargetDocumentBoxChange(); });
  ArrangeControlsEx({label1, label2}, {FOriginalNameLabel, FNewNameEdit}, 1);
  ArrangeControlsEx({label3, label4}, {FTargetDocumentBox, FTargetNameEdit, FInvertBox}, 1);
  TargetDocumentBoxChange();
}

std::string TDuplicateSelectionForm::CopyName() const {
  return FormatTranslated(_(CopyText), CopyText, FSelection ? FSelection->Name() : std::string());
}

std::string TDuplicateSelectionForm::UntitledName() const {
  return FormatTranslated(_(UntitledText), UntitledText, TDocumentData::NewCount() + 1);
}

void TDuplicateSelectionForm::TargetDocumentBoxChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  const bool toNew = FTargetDocumentBox->currentIndex() == FTargetDocumentBox->count() - 1;
  FLabel2->setEnabled(!toNew);
  FNewNameEdit->setEnabled(!toNew);
  FLabel4->setEnabled(toNew);
  FTargetNameEdit->setEnabled(toNew);
}

std::unique_ptr<TCommandParameter> TDuplicateSelectionForm::GetParameter() {
  const int index = FTargetDocumentBox->currentIndex();
  const int32_t target = index >= 0 && index < int(FTargetDocuments.size()) ? FTargetDocuments[size_t(index)] : -1;
  std::string name;
  if (target == -1) {
    name = MakeValidFileName(FTargetNameEdit->text().toStdString());
    if (name.empty()) name = UntitledName();
  } else {
    name = MakeValidFileName(FNewNameEdit->text().toStdString());
    if (name.empty()) name = CopyName();
  }
  return std::make_unique<TDuplicateSelectionCommandParameter>(FSelectionIndex, name, FInvertBox->isChecked(), target);
}

// --- Feather, modify ---

TFeatherSelectionForm::TFeatherSelectionForm(std::shared_ptr<ILocalization> Localization)
    : TCommandDialogForm("FeatherSelectionForm", "Feather", 362, 63, std::move(Localization)) {
  TQDLLabel* label = AddLabel("Label1", "Radius:", Margin + LabelLeft, Margin + 10);
  FRadiusEdit = Place(NewTrackBarEdit(this, "RadiusEdit", 1, 1000, 20), "RadiusEdit", Margin + ControlLeft,
                      Margin + 10, ButtonLeft(362) - 2 * Margin - ControlLeft);
  FinishSetup();
  ArrangeControlsEx({label}, {FRadiusEdit}, 1);
}

std::unique_ptr<TCommandParameter> TFeatherSelectionForm::GetParameter() {
  return std::make_unique<TFeatherSelectionCommandParameter>(FRadiusEdit->Value());
}

TModifySelectionForm::TModifySelectionForm(std::shared_ptr<ILocalization> Localization)
    : TCommandDialogForm("ModifySelectionForm", "Modify", 362, 120, std::move(Localization)) {
  const int width = ButtonLeft(362) - 2 * Margin;
  auto* group = Place(new TQDLGroupBox(QStringLiteral("Command"), this), "GroupBox", Margin, Margin, width, 68);
  FContractBtn = InGroup(new TQDLRadioButton(QStringLiteral("Contract"), group), "ContractBtn", LabelLeft, 20, 120);
  FExpandBtn = InGroup(new TQDLRadioButton(QStringLiteral("Expand"), group), "ExpandBtn", LabelLeft, 20 + 24, 120);
  FContractBtn->setChecked(true);
  TQDLLabel* label = AddLabel("Label1", "Modify by", Margin + LabelLeft, Margin + 68 + 10);
  FValueEdit = Place(NewTrackBarEdit(this, "ValueEdit", 1, 1000, 10), "ValueEdit", Margin + ControlLeft,
                     Margin + 68 + 10, width - ControlLeft);
  FinishSetup();
  ArrangeControlsEx({label}, {FValueEdit}, 3);
}

std::unique_ptr<TCommandParameter> TModifySelectionForm::GetParameter() {
  return std::make_unique<TModifySelectionCommandParameter>(
      FContractBtn->isChecked() ? TModifySelectionKind::Contract : TModifySelectionKind::Expand, FValueEdit->Value());
}

// --- Load, save ---

TSelectionStoreForm::TSelectionStoreForm(const char* Name, const char* Caption, int ClientHeight,
                                         std::shared_ptr<ILocalization> Localization,
                                         std::shared_ptr<IDocuments> Documents, bool Destination)
    : TCommandDialogForm(Name, Caption, 422, ClientHeight, std::move(Localization)),
      FDocuments(std::move(Documents)),
      FDestination(Destination) {
  const int width = ButtonLeft(422) - 2 * Margin;
  auto* group1 = Place(new TQDLGroupBox(QString::fromLatin1(Destination ? "Destination" : "Source"), this),
                       "GroupBox1", Margin, Margin, width, 22 + 3 * RowSpacing - 6);
  FGroupBox1 = group1;
  GroupLabel(group1, "Label3", "Document:", 22);
  FDocumentBox = InGroup(new TQDLComboBox(group1), Destination ? "DestinationDocumentBox" : "SourceDocumentBox",
                         ControlLeft, 22, width - ControlLeft - 10);
  GroupLabel(group1, "Label4", "Selection:", 22 + RowSpacing);
  FSelectionBox = InGroup(new TQDLComboBox(group1), Destination ? "DestinationSelectionBox" : "SourceSelectionBox",
                          ControlLeft, 22 + RowSpacing, width - ControlLeft - 10);
  auto* group2 = Place(new TQDLGroupBox(QStringLiteral("Operation"), this), "GroupBox2", Margin,
                       group1->geometry().bottom() + 8, width, 22 + 4 * 24);
  FGroupBox2 = group2;
  auto* buttons = new QButtonGroup(this);
  static constexpr const char* names[] = {"NewSelectionBtn", "AddSelectionBtn", "SubtractSelectionBtn",
                                          "IntersectSelectionBtn"};
  static constexpr const char* texts[] = {"New Selection", "Add to Selection", "Subtract from Selection",
                                          "Intersect with Selection"};
  for (int i = 0; i < 4; ++i) {
    auto* button = InGroup(new TQDLRadioButton(QString::fromLatin1(texts[i]), group2), names[i], LabelLeft, 20 + i * 24,
                           width - 2 * LabelLeft);
    buttons->addButton(button);
    FOperationBtns.push_back(button);
  }
  FOperationBtns[0]->setChecked(true);
}

TQDLRadioButton* TSelectionStoreForm::OperationBtn(TTesselSelectionAddMode Mode) const {
  return FOperationBtns[size_t(Mode)];
}

TTesselSelectionAddMode TSelectionStoreForm::Mode() const {
  for (size_t i = 0; i < FOperationBtns.size(); ++i)
    if (FOperationBtns[i]->isChecked()) return TTesselSelectionAddMode(i);
  return TTesselSelectionAddMode::Normal;
}

void TSelectionStoreForm::FillDocuments() {
  const TUpdateGuard guard(FUpdateCount);
  FDocumentBox->clear();
  FIdentifiers.clear();
  const std::shared_ptr<IDocument> active = Active(FDocuments);
  TDocumentData* activeData = DataOf(active);
  if (!activeData) return;
  FIdentifiers.push_back(active->ID());
  FDocumentBox->addItem(DocumentText(active));
  for (const std::shared_ptr<IDocument>& document : FDocuments->GetAll()) {
    TDocumentData* data = DataOf(document);
    if (!data || document->ID() == active->ID()) continue;
    // Saved selections are masks of the document's size: only those of the same size fit.
    if (data->Width() != activeData->Width() || data->Height() != activeData->Height()) continue;
    if (data->Selections()->Count() == 0) continue;
    FIdentifiers.push_back(document->ID());
    FDocumentBox->addItem(DocumentText(document));
  }
  FDocumentBox->setCurrentIndex(0);
}

int32_t TSelectionStoreForm::ChosenDocument() const {
  const int index = FDocumentBox->currentIndex();
  if (index < 0 || index >= int(FIdentifiers.size())) return -2;
  return index == 0 ? -2 : FIdentifiers[size_t(index)];
}

void TSelectionStoreForm::FillSelections() {
  const TUpdateGuard guard(FUpdateCount);
  FSelectionBox->clear();
  const int index = FDocumentBox->currentIndex();
  if (index < 0 || index >= int(FIdentifiers.size()) || !FDocuments) return;
  TDocumentData* data = DataOf(FDocuments->Get(FIdentifiers[size_t(index)]));
  if (!data) return;
  TSelections* selections = data->Selections();
  for (int32_t i = 0; i < selections->Count(); ++i)
    FSelectionBox->addItem(QString::fromStdString(selections->Get(i)->Name()));
  if (FDestination) {
    FSelectionBox->addItem(QString::fromStdString(_("New")));
    FSelectionBox->setCurrentIndex(selections->Count() == 0 ? 0 : std::max(0, selections->ActiveIndex()));
  } else {
    FSelectionBox->setCurrentIndex(selections->ActiveIndex());
  }
}

TLoadSelectionForm::TLoadSelectionForm(std::shared_ptr<ILocalization> Localization,
                                       std::shared_ptr<IDocuments> Documents)
    : TSelectionStoreForm("LoadSelectionForm", "Load Selection", 252, std::move(Localization), std::move(Documents),
                          false) {
  FInvertBox = InGroup(new TQDLCheckBox(QStringLiteral("Invert"), FGroupBox1), "InvertBox", ControlLeft,
                       22 + 2 * RowSpacing, 150);
  FinishSetup();
  const TDocumentData* active = DataOf(Active(FDocuments));
  const bool present = active && active->Selection()->IsPresent();
  for (size_t i = 1; i < FOperationBtns.size(); ++i) FOperationBtns[i]->setEnabled(present);
  FillDocuments();
  FillSelections();
  connect(FDocumentBox, &QComboBox::currentIndexChanged, this, [this] { SourceDocumentBoxChange(); });
  ArrangeControlsEx({FGroupBox1->findChild<QWidget*>(QStringLiteral("Label3")),
                     FGroupBox1->findChild<QWidget*>(QStringLiteral("Label4"))},
                    {FDocumentBox, FSelectionBox, FInvertBox}, 3);
}

void TLoadSelectionForm::SourceDocumentBoxChange() {
  if (FUpdateCount != 0) return;
  FillSelections();
}

std::unique_ptr<TCommandParameter> TLoadSelectionForm::GetParameter() {
  return std::make_unique<TLoadSelectionCommandParameter>(ChosenDocument(), FSelectionBox->currentIndex(), Mode(),
                                                          FInvertBox->isChecked());
}

TSaveSelectionForm::TSaveSelectionForm(std::shared_ptr<ILocalization> Localization,
                                       std::shared_ptr<IDocuments> Documents)
    : TSelectionStoreForm("SaveSelectionForm", "Save Selection", 259, std::move(Localization), std::move(Documents),
                          true) {
  const int width = ButtonLeft(422) - 2 * Margin;
  FLabel2 = GroupLabel(FGroupBox1, "Label2", "Name:", 22 + 2 * RowSpacing);
  FDestinationNameEdit = InGroup(new TQDLEdit(FGroupBox1), "DestinationNameEdit", ControlLeft, 22 + 2 * RowSpacing,
                                 width - ControlLeft - 10);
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
  return index < 0 || index == FSelectionBox->count() - 1 ? -1 : index;
}

void TSaveSelectionForm::ApplyEnabling() {
  const bool toNew = ChosenSelection() == -1;
  FLabel2->setEnabled(toNew);
  FDestinationNameEdit->setEnabled(toNew);
  for (size_t i = 1; i < FOperationBtns.size(); ++i) FOperationBtns[i]->setEnabled(!toNew);
  if (toNew) FOperationBtns[0]->setChecked(true);
}

void TSaveSelectionForm::DestinationDocumentBoxChange() {
  if (FUpdateCount != 0) return;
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
    if (data) name = FormatTranslated(_(source), source, data->Statistics()->SelectionCount() + 1);
  }
  return std::make_unique<TSaveSelectionCommandParameter>(ChosenDocument(), ChosenSelection(), name, Mode());
}

}  // namespace velvorin
