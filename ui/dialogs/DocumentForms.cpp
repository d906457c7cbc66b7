#include "ui/dialogs/DocumentForms.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>

#include "commands/DocumentFileCommands.h"
#include "commands/DocumentGeometryCommands.h"
#include "commands/LayerContentCommands.h"
#include "commands/ViewCommands.h"
#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "services/Common.h"
#include "tessel/Impasto.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Edit.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/LightSourceEdit.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/dialogs/SizeForm.h"

namespace velvorin {

using namespace DialogMetrics;

namespace {


TDocumentData* ActiveData(const std::shared_ptr<IDocuments>& Documents) {
  const std::shared_ptr<IDocument> document = Documents ? Documents->GetActive() : nullptr;
  return document ? document->Data() : nullptr;
}

TQDLTrackBarEdit* TrackBarEdit(QWidget* Parent, const char* Name, int Min, int Max, int X, int Y, int Width) {
  auto* edit = new TQDLTrackBarEdit(Parent);
  edit->setObjectName(QString::fromLatin1(Name));
  edit->setGeometry(X, Y, Width, RowHeight);
  edit->SetMinValue(Min);
  edit->SetMaxValue(Max);
  return edit;
}

template <class T>
T* At(T* Control, const char* Name, int X, int Y, int Width) {
  Control->setObjectName(QString::fromLatin1(Name));
  Control->setGeometry(X, Y, Width, RowHeight);
  return Control;
}

TQDLLabel* LabelIn(QWidget* Parent, const char* Name, const char* Text, int X, int Y) {
  auto* label = At(new TQDLLabel(QString::fromUtf8(Text), Parent), Name, X, Y, 60);
  label->SetAutoWidth(true);
  return label;
}

}  // namespace

// --- Duplicate document ---

TDuplicateDocumentForm::TDuplicateDocumentForm(std::shared_ptr<ILocalization> Localization,
                                               std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("DuplicateDocumentForm", "Duplicate Document", 422, 96, std::move(Localization)) {
  const int width = ButtonLeft(422) - 2 * Margin;
  TQDLLabel* label1 = AddLabel("Label1", "Duplicate:", Margin + LabelLeft, Margin);
  FOriginalNameLabel = Place(new TQDLLabel(this), "OriginalNameLabel", Margin + ControlLeft, Margin, width - ControlLeft);
  TQDLLabel* label2 = AddLabel("Label2", "As:", Margin + LabelLeft, Margin + RowSpacing);
  FNewNameEdit = Place(new TQDLEdit(this), "NewNameEdit", Margin + ControlLeft, Margin + RowSpacing, width - ControlLeft);
  FFlattenLayerBox = Place(new TQDLCheckBox(QStringLiteral("Duplicate merged layers only"), this), "FlattenLayerBox",
                           Margin + ControlLeft, Margin + 2 * RowSpacing, width - ControlLeft);
  FinishSetup();
  TDocumentData* data = ActiveData(Documents);
  if (data) FDocumentName = data->FileName();
  FOriginalNameLabel->setText(QString::fromStdString(ExtractFileName(FDocumentName)));
  FFlattenLayerBox->setEnabled(data && data->Layer()->Count() > 1);
  FNewNameEdit->setText(QString::fromStdString(DefaultName()));
  ArrangeControlsEx({label1, label2}, {FOriginalNameLabel, FNewNameEdit}, 1);
}

std::string TDuplicateDocumentForm::DefaultName() const {
  const std::string file = ExtractFileName(FDocumentName);
  const size_t dot = file.rfind('.');
  constexpr const char* source = "%s Copy";
  return FormatTranslated(_(source), source, dot == std::string::npos || dot == 0 ? file : file.substr(0, dot));
}

std::unique_ptr<TCommandParameter> TDuplicateDocumentForm::GetParameter() {
  std::string name = MakeValidFileName(FNewNameEdit->text().toStdString());
  if (name.empty()) name = DefaultName();
  return std::make_unique<TDuplicateDocumentCommandParameter>(name, FFlattenLayerBox->isChecked());
}

// --- Rotate canvas ---

TRotateDocumentForm::TRotateDocumentForm(std::shared_ptr<ILocalization> Localization)
    : TCommandDialogForm("RotateDocumentForm", "Rotate Canvas", 372, 63, std::move(Localization)) {
  TQDLLabel* label = AddLabel("Label1", "Angle:", Margin + LabelLeft, Margin + 10);
  FAngleEdit = Place(new TQDLComboTrackBar(this), "AngleEdit", Margin + 54, Margin + 10, 80);
  FAngleEdit->SetRange(0, 360);
  FAngleEdit->SetDecimals(4);
  label->SetScrubControl(FAngleEdit);
  auto* group = new QButtonGroup(this);
  FCWBtn = Place(new TQDLRadioButton(QStringLiteral("° CW"), this), "CWBtn", Margin + 142, Margin + 10, 58);
  FCCWBtn = Place(new TQDLRadioButton(QStringLiteral("° CCW"), this), "CCWBtn", Margin + 202, Margin + 10, 66);
  group->addButton(FCWBtn);
  group->addButton(FCCWBtn);
  FCWBtn->setChecked(true);
  FinishSetup();
  FAngleEdit->SetValue(0);
  ArrangeControlsEx({label}, {FAngleEdit}, 3);
}

int16_t TRotateDocumentForm::SignedAngle() const {
  const int16_t angle = int16_t(RoundEven(FAngleEdit->Value()));
  return FCCWBtn->isChecked() ? int16_t(-angle) : angle;
}

std::unique_ptr<TCommandParameter> TRotateDocumentForm::GetParameter() {
  return std::make_unique<TFreeRotateDocumentCommandParameter>(SignedAngle(), TBitmapTransformQuality::Linear);
}

void TRotateDocumentForm::done(int Result) {
  // No turn at all, or a whole one, runs no command.
  const int16_t angle = SignedAngle();
  if (angle == 0 || angle == 360 || angle == -360) Result = QDialog::Rejected;
  TCommandDialogForm::done(Result);
}

// --- Deskew ---

TDeskewDocumentForm::TDeskewDocumentForm(std::shared_ptr<ILocalization> Localization)
    : TCommandDialogForm("DeskewDocumentForm", "Deskew Document", 422, 165, std::move(Localization)) {
  const int width = ButtonLeft(422) - 2 * Margin;
  auto* angleBox = Place(new TQDLGroupBox(QStringLiteral("Angle"), this), "AngleBox", Margin, Margin, width, 56);
  TQDLLabel* label1 = LabelIn(angleBox, "Label1", "Maximum:", LabelLeft, 22);
  FMaxAngleEdit = TrackBarEdit(angleBox, "MaxAngleEdit", 1, 90, ControlLeft, 22, width - ControlLeft - 30);
  TQDLLabel* degrees = LabelIn(angleBox, "Label2", "°", width - 24, 22);
  auto* sensitivity = Place(new TQDLGroupBox(QStringLiteral("Sensitivity"), this), "SensitivityBox", Margin,
                            angleBox->geometry().bottom() + 8, width, 84);
  FAutoThresholdBox = At(new TQDLCheckBox(QStringLiteral("Automatic threshold"), sensitivity), "AutoThresholdBox",
                         LabelLeft, 22, width - 2 * LabelLeft);
  TQDLLabel* label3 = LabelIn(sensitivity, "Label3", "Threshold:", LabelLeft, 22 + RowSpacing);
  FThresholdText = label3;
  FThresholdEdit = TrackBarEdit(sensitivity, "ThresholdEdit", 0, 100, ControlLeft, 22 + RowSpacing,
                                width - ControlLeft - 30);
  FinishSetup();
  FMaxAngleEdit->SetValue(20);
  FThresholdEdit->SetValue(50);
  connect(FAutoThresholdBox, &QCheckBox::toggled, this, [this] { AutoThresholdBoxChange(); });
  FAutoThresholdBox->setChecked(true);
  ArrangeControlsEx({label1}, {FMaxAngleEdit}, 1);
  PlaceRightOf(FMaxAngleEdit, degrees);
  ArrangeControlsEx({label3}, {FThresholdEdit}, 1);
}

void TDeskewDocumentForm::AutoThresholdBoxChange() {
  const bool manual = !FAutoThresholdBox->isChecked();
  FThresholdText->setEnabled(manual);
  FThresholdEdit->setEnabled(manual);
}

std::unique_ptr<TCommandParameter> TDeskewDocumentForm::GetParameter() {
  return std::make_unique<TDeskewDocumentCommandParameter>(TBitmapTransformQuality::Linear,
                                                           FAutoThresholdBox->isChecked(), FMaxAngleEdit->Value(),
                                                           FThresholdEdit->Value());
}

// --- Impasto ---

TImpastoPropertiesForm::TImpastoPropertiesForm(std::shared_ptr<ILocalization> Localization,
                                               std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("ImpastoPropertiesForm", "Impasto", 471, 189, std::move(Localization)) {
  const int width = ButtonLeft(471) - 2 * Margin;
  auto* group = Place(new TQDLGroupBox(QStringLiteral("Surface Lighting"), this), "GroupBox", Margin, Margin, width,
                      22 + 3 * RowSpacing + 44);
  FLightSourceEdit = new TQDLLightSourceEdit(group);
  FLightSourceEdit->setObjectName(QStringLiteral("LightSourceEdit"));
  FLightSourceEdit->setToolTip(QStringLiteral("Light source"));
  FLightSourceEdit->setGeometry(LabelLeft, 22, 96, 96);
  const int left = LabelLeft + 96 + 16, labelWidth = 70, editWidth = width - left - labelWidth - 10;
  TQDLLabel* label1 = LabelIn(group, "Label1", "Amount:", left, 22);
  FAmountEdit = TrackBarEdit(group, "AmountEdit", 0, 300, left + labelWidth, 22, editWidth);
  TQDLLabel* label2 = LabelIn(group, "Label2", "Exposure:", left, 22 + RowSpacing);
  FExposureEdit = TrackBarEdit(group, "ExposureEdit", 0, 200, left + labelWidth, 22 + RowSpacing, editWidth);
  TQDLLabel* label3 = LabelIn(group, "Label3", "Shine:", left, 22 + 2 * RowSpacing);
  FShineEdit = TrackBarEdit(group, "ShineEdit", 0, 200, left + labelWidth, 22 + 2 * RowSpacing, editWidth);
  FEnableImpastoBox = Place(new TQDLCheckBox(QStringLiteral("Enable Impasto"), this), "EnableImpastoBox",
                            Margin + LabelLeft, group->geometry().bottom() + 10, 200);
  auto* reset = AddColumnButton("ResetBtn", "Reset", 2);
  reset->move(reset->x(), reset->y() + 2 * ButtonSpacing);
  connect(reset, &QPushButton::clicked, this, [this] { ResetBtnClick(); });
  FinishSetup();

  FDocumentData = ActiveData(Documents);
  if (FDocumentData) {
    const TTesselImpasto& impasto = *FDocumentData->Data()->Impasto();
    FOriginalLightPosX = impasto.LightPositionX();
    FOriginalLightPosY = impasto.LightPositionY();
    FOriginalHighlight = impasto.Highlight();
    FOriginalDiffuse = impasto.Diffuse();
    FOriginalSpecular = impasto.Specular();
    FOriginalVisible = impasto.Visible();
    FHasImpasto = FDocumentData->Data()->HasImpasto();
  }
  ShowValues();
  ArrangeControlsEx({label1, label2, label3}, {FAmountEdit, FExposureEdit, FShineEdit}, 3);
}

void TImpastoPropertiesForm::ShowValues() {
  const TUpdateGuard guard(FUpdateCount);
  FLightSourceEdit->SetValue(QPointF(FOriginalLightPosX, FOriginalLightPosY));
  FAmountEdit->SetValue(RoundEven(FOriginalHighlight / 0.05f));
  FExposureEdit->SetValue(RoundEven(FOriginalDiffuse * 200.0f));
  FShineEdit->SetValue(RoundEven(FOriginalSpecular * 200.0f));
  FEnableImpastoBox->setChecked(FOriginalVisible);
  FEnableImpastoBox->setEnabled(FHasImpasto);
}

void TImpastoPropertiesForm::ResetBtnClick() { ShowValues(); }

std::unique_ptr<TCommandParameter> TImpastoPropertiesForm::GetParameter() {
  const QPointF light = FLightSourceEdit->Value();
  return std::make_unique<TSetImpastoPropertiesCommandParameter>(
      TFloatPoint{float(light.x()), float(light.y())}, float(FAmountEdit->Value()) * 0.05f,
      float(FExposureEdit->Value()) / 200.0f, float(FShineEdit->Value()) / 200.0f, FEnableImpastoBox->isChecked());
}

// --- New guide ---

TAddGuideForm::TAddGuideForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                             std::shared_ptr<IPreferences> Preferences)
    : TCommandDialogForm("AddGuideForm", "New Guide", 362, 120, std::move(Localization)) {
  const int width = ButtonLeft(362) - 2 * Margin;
  auto* group = Place(new TQDLGroupBox(QStringLiteral("Orientation"), this), "GroupBox", Margin, Margin, width, 68);
  FHorizontalBtn = At(new TQDLRadioButton(QStringLiteral("Horizontal"), group), "HorizontalBtn", LabelLeft, 20, 150);
  FVerticalBtn = At(new TQDLRadioButton(QStringLiteral("Vertical"), group), "VerticalBtn", LabelLeft, 44, 150);
  FHorizontalBtn->setChecked(true);
  TQDLLabel* label = AddLabel("Label1", "Position:", Margin + LabelLeft, Margin + 78);
  FPosEdit = Place(new TQDLComboTrackBar(this), "PosEdit", Margin + 70, Margin + 78, 96);
  FPosEdit->SetRange(0, 9999);
  FPosEdit->SetDecimals(4);
  label->SetScrubControl(FPosEdit);
  FPosUnitBox = Place(new TQDLComboBox(this), "PosUnitBox", Margin + 172, Margin + 78, 84);
  FPosUnitBox->addItems({QStringLiteral("pixels"), QStringLiteral("inches"), QStringLiteral("cm"), QStringLiteral("mm")});
  FinishSetup();
  if (TDocumentData* data = ActiveData(Documents)) FDocumentDpi = data->Dpi();
  {
    const TUpdateGuard guard(FUpdateCount);
    const std::string unitName =
        Preferences ? Preferences->GetValueAs<std::string>(TPreferencesEntry::DefaultUnit, "Pixel") : "Pixel";
    FPosUnitBox->setCurrentIndex(
        MeasurementUnitToIndex(EnumFromNameDef<TMeasurementUnit>(unitName, TMeasurementUnit::Pixel)));
    ShowValue();
  }
  FPosEdit->OnChange = [this](TQDLComboTrackBar*) { PosEditChange(); };
  connect(FPosUnitBox, &QComboBox::currentIndexChanged, this, [this] { PosUnitBoxChange(); });
  ArrangeControlsEx({label}, {FPosEdit}, 0);
  PlaceRightOf(FPosEdit, FPosUnitBox);
  (void)width;
}

void TAddGuideForm::ShowValue() {
  const TUpdateGuard guard(FUpdateCount);
  const TMeasurementUnit unit = IndexToMeasurementUnit(FPosUnitBox->currentIndex());
  FPosEdit->SetDecimals(unit == TMeasurementUnit::Pixel ? 0 : 4);
  FPosEdit->SetValue(PixelsToMeasurementUnit(float(FValue), float(FDocumentDpi), unit));
  const QLocale locale;
  FPosEdit->Edit()->setText(TrimNumberText(
      locale.toString(FPosEdit->Value(), 'f', unit == TMeasurementUnit::Pixel ? 0 : 4), locale.decimalPoint().at(0)));
}

void TAddGuideForm::PosEditChange() {
  if (FUpdateCount != 0) return;
  const TMeasurementUnit unit = IndexToMeasurementUnit(FPosUnitBox->currentIndex());
  FValue = std::max(0, MeasurementUnitToPixels(unit, float(FPosEdit->Value()), float(FDocumentDpi)));
  ShowValue();
}

void TAddGuideForm::PosUnitBoxChange() {
  if (FUpdateCount != 0) return;
  ShowValue();
}

std::unique_ptr<TCommandParameter> TAddGuideForm::GetParameter() {
  return std::make_unique<TAddGuideCommandParameter>(
      FHorizontalBtn->isChecked() ? TTesselGuideOrientation::Horizontal : TTesselGuideOrientation::Vertical, FValue);
}

}  // namespace velvorin
