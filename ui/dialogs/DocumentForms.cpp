/*
 * Implements five command dialogs. Each builds its controls from a constexpr TFormControl table,
 * fetches them by name, calls FinishSetup, then fills in values and aligns labels with
 * ArrangeControlsEx. GetParameter converts the control state into the parameter object that the
 * matching command consumes. Forms that need the active document read it once in the constructor
 * through ActiveData and keep their defaults when it returns null. TUpdateGuard on FUpdateCount
 * marks updates made by the code itself, so change handlers that test the count ignore them.
 */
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

// Returns null when there is no document collection, no active document, or the active document
// has no data.
TDocumentData* ActiveData(const std::shared_ptr<IDocuments>& Documents) {
  const std::shared_ptr<IDocument> document = Documents ? Documents->GetActive() : nullptr;
  return document ? document->Data() : nullptr;
}

// A track bar edit of a table with its range.
TQDLTrackBarEdit* RangedEdit(const TFormControls& Controls, const char* Name, int Min, int Max) {
  // Used for every track bar edit with fixed bounds; the range is set before FinishSetup and
  // before any SetValue.
  auto* edit = Controls.Get<TQDLTrackBarEdit>(Name);
  edit->SetMinValue(Min);
  edit->SetMaxValue(Max);
  return edit;
}

using K = TFormControlKind;

// The name row runs from the control column to the button column, less the margins on both sides.
constexpr int DuplicateWidth = 422, DuplicateRowWidth = ButtonLeft(DuplicateWidth) - 2 * Margin - ControlLeft;
// clang-format off
constexpr TFormControl DuplicateControls[] = {
    {K::Label, "Label1", {Margin + LabelLeft, Margin}, "Duplicate:"},
    {K::FixedLabel, "OriginalNameLabel", {Margin + ControlLeft, Margin, DuplicateRowWidth}},
    {K::Label, "Label2", {Margin + LabelLeft, Margin + RowSpacing}, "As:"},
    {K::Edit, "NewNameEdit", {Margin + ControlLeft, Margin + RowSpacing, DuplicateRowWidth}},
    {K::CheckBox, "FlattenLayerBox", {Margin + ControlLeft, Margin + 2 * RowSpacing, DuplicateRowWidth},
     "Duplicate merged layers only"},
};
// clang-format on

constexpr int RotateTop = Margin + 10;
// clang-format off
constexpr TFormControl RotateControls[] = {
    {K::Label, "Label1", {Margin + LabelLeft, RotateTop}, "Angle:"},
    {K::ComboTrackBar, "AngleEdit", {Margin + 54, RotateTop, 80}},
    {K::RadioButton, "CWBtn", {Margin + 142, RotateTop, 58}, "° CW"},
    {K::RadioButton, "CCWBtn", {Margin + 202, RotateTop, 66}, "° CCW"},
};
// clang-format on

constexpr int DeskewWidth = 422, DeskewGroupWidth = ButtonLeft(DeskewWidth) - 2 * Margin;
// The edit ends 30 pixels short of the group's right edge, which leaves room for the degree label
// placed at DeskewGroupWidth - 24.
constexpr int DeskewEditWidth = DeskewGroupWidth - ControlLeft - 30, AngleGroupHeight = 56;
// clang-format off
constexpr TFormControl DeskewControls[] = {
    {K::GroupBox, "AngleBox", {Margin, Margin, DeskewGroupWidth, AngleGroupHeight}, "Angle"},
    {K::Label, "Label1", {LabelLeft, GroupRowTop(0)}, "Maximum:", "AngleBox"},
    {K::TrackBarEdit, "MaxAngleEdit", {ControlLeft, GroupRowTop(0), DeskewEditWidth}, nullptr, "AngleBox"},
    {K::Label, "Label2", {DeskewGroupWidth - 24, GroupRowTop(0)}, "°", "AngleBox"},
    {K::GroupBox, "SensitivityBox", {Margin, Margin + AngleGroupHeight + 7, DeskewGroupWidth, 84}, "Sensitivity"},
    {K::CheckBox, "AutoThresholdBox", {LabelLeft, GroupRowTop(0), DeskewGroupWidth - 2 * LabelLeft},
     "Automatic threshold", "SensitivityBox"},
    {K::Label, "Label3", {LabelLeft, GroupRowTop(1)}, "Threshold:", "SensitivityBox"},
    {K::TrackBarEdit, "ThresholdEdit", {ControlLeft, GroupRowTop(1), DeskewEditWidth}, nullptr, "SensitivityBox"},
};
// clang-format on

// The light source on the left of the group, the three amounts beside it.
constexpr int ImpastoWidth = 471, ImpastoGroupWidth = ButtonLeft(ImpastoWidth) - 2 * Margin;
// The group reaches 44 pixels past the top of a fourth row, so it encloses the three amount rows
// and the 96-pixel square light source.
constexpr int ImpastoGroupHeight = GroupRowTop(3) + 44, LightSourceSide = 96;
// Amounts start 16 pixels right of the light source. The edit width fills the rest of the group
// after the 70-pixel label and a 10-pixel gap.
constexpr int AmountLeft = LabelLeft + LightSourceSide + 16, AmountLabelWidth = 70;
constexpr int AmountEditWidth = ImpastoGroupWidth - AmountLeft - AmountLabelWidth - 10;
constexpr TFormPlace AmountLabel(int Row) { return {AmountLeft, GroupRowTop(Row)}; }
constexpr TFormPlace AmountEdit(int Row) { return {AmountLeft + AmountLabelWidth, GroupRowTop(Row), AmountEditWidth}; }
// clang-format off
constexpr TFormControl ImpastoAmounts[] = {
    {K::Label, "Label1", AmountLabel(0), "Amount:"},
    {K::TrackBarEdit, "AmountEdit", AmountEdit(0)},
    {K::Label, "Label2", AmountLabel(1), "Exposure:"},
    {K::TrackBarEdit, "ExposureEdit", AmountEdit(1)},
    {K::Label, "Label3", AmountLabel(2), "Shine:"},
    {K::TrackBarEdit, "ShineEdit", AmountEdit(2)},
};
// These are placed on the form, not in the group: the check box 9 pixels below the group, and
// Reset in the button column two spacings below the third button slot.
constexpr TFormControl ImpastoControls[] = {
    {K::CheckBox, "EnableImpastoBox", {Margin + LabelLeft, Margin + ImpastoGroupHeight + 9, 200}, "Enable Impasto"},
    {K::Button, "ResetBtn",
     {ButtonLeft(ImpastoWidth), ButtonTop(2) + 2 * ButtonSpacing, ButtonWidth, ButtonHeight}, "Reset"},
};
// clang-format on

constexpr int GuideWidth = 362, GuideTop = Margin + 78;
// clang-format off
constexpr TFormControl GuideControls[] = {
    {K::GroupBox, "GroupBox", {Margin, Margin, ButtonLeft(GuideWidth) - 2 * Margin, 68}, "Orientation"},
    {K::RadioButton, "HorizontalBtn", {LabelLeft, 20, 150}, "Horizontal", "GroupBox"},
    {K::RadioButton, "VerticalBtn", {LabelLeft, 44, 150}, "Vertical", "GroupBox"},
    {K::Label, "Label1", {Margin + LabelLeft, GuideTop}, "Position:"},
    {K::ComboTrackBar, "PosEdit", {Margin + 70, GuideTop, EditWidth}},
    {K::ComboBox, "PosUnitBox", {Margin + 172, GuideTop, UnitWidth}, UnitBoxItems},
};
// clang-format on

}  // namespace

// --- Duplicate document ---

TDuplicateDocumentForm::TDuplicateDocumentForm(std::shared_ptr<ILocalization> Localization,
                                               std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("DuplicateDocumentForm", "Duplicate Document", DuplicateWidth, 96, std::move(Localization)) {
  const TFormControls controls = Build(DuplicateControls);
  FOriginalNameLabel = controls.Get<TQDLLabel>("OriginalNameLabel");
  FNewNameEdit = controls.Get<TQDLEdit>("NewNameEdit");
  FFlattenLayerBox = controls.Get<TQDLCheckBox>("FlattenLayerBox");
  FinishSetup();
  // With no active document, FDocumentName stays empty, the name label shows nothing, and the
  // flatten box is disabled.
  TDocumentData* data = ActiveData(Documents);
  if (data) FDocumentName = data->FileName();
  FOriginalNameLabel->setText(QString::fromStdString(ExtractFileName(FDocumentName)));
  // Merging is offered only when the document has more than one layer.
  FFlattenLayerBox->setEnabled(data && data->Layer()->Count() > 1);
  FNewNameEdit->setText(QString::fromStdString(DefaultName()));
  ArrangeControlsEx({controls.Find("Label1"), controls.Find("Label2")}, {FOriginalNameLabel, FNewNameEdit}, 1);
}

// Strips the extension the same way as the events save dialog, then fills "%s Copy". For example,
// "scan.vld" gives "scan Copy" unless a translation of the format applies.
std::string TDuplicateDocumentForm::DefaultName() const {
  const std::string file = ExtractFileName(FDocumentName);
  const size_t dot = file.rfind('.');
  constexpr const char* source = "%s Copy";
  // The format is passed both through _() and in its source form, and FormatTranslated receives
  // both.
  return FormatTranslated(_(source), source, dot == std::string::npos || dot == 0 ? file : file.substr(0, dot));
}

std::unique_ptr<TCommandParameter> TDuplicateDocumentForm::GetParameter() {
  // MakeValidFileName cleans the typed name; if the result is empty, the default name is used, so
  // the command never receives an empty name.
  std::string name = MakeValidFileName(FNewNameEdit->text().toStdString());
  if (name.empty()) name = DefaultName();
  return std::make_unique<TDuplicateDocumentCommandParameter>(name, FFlattenLayerBox->isChecked());
}

// --- Rotate canvas ---

TRotateDocumentForm::TRotateDocumentForm(std::shared_ptr<ILocalization> Localization)
    : TCommandDialogForm("RotateDocumentForm", "Rotate Canvas", 372, 63, std::move(Localization)) {
  const TFormControls controls = Build(RotateControls);
  auto* label = controls.Get<TQDLLabel>("Label1");
  FAngleEdit = controls.Get<TQDLComboTrackBar>("AngleEdit");
  // The edit accepts 0 to 360 with four decimals, but SignedAngle rounds to whole degrees before
  // anything uses the value.
  FAngleEdit->SetRange(0, 360);
  FAngleEdit->SetDecimals(4);
  label->SetScrubControl(FAngleEdit);
  // The QButtonGroup is parented to the form, so it is destroyed with it. It makes the CW and CCW
  // buttons exclusive.
  auto* group = new QButtonGroup(this);
  FCWBtn = controls.Get<TQDLRadioButton>("CWBtn");
  FCCWBtn = controls.Get<TQDLRadioButton>("CCWBtn");
  group->addButton(FCWBtn);
  group->addButton(FCCWBtn);
  FCWBtn->setChecked(true);
  FinishSetup();
  FAngleEdit->SetValue(0);
  ArrangeControlsEx({label}, {FAngleEdit}, 3);
}

int16_t TRotateDocumentForm::SignedAngle() const {
  // The value is rounded with RoundEven, then negated for CCW. For example, 90 with CCW checked
  // gives -90.
  const int16_t angle = int16_t(RoundEven(FAngleEdit->Value()));
  return FCCWBtn->isChecked() ? int16_t(-angle) : angle;
}

std::unique_ptr<TCommandParameter> TRotateDocumentForm::GetParameter() {
  return std::make_unique<TFreeRotateDocumentCommandParameter>(SignedAngle(), TBitmapTransformQuality::Linear);
}

void TRotateDocumentForm::done(int Result) {
  // No turn at all, or a whole one, runs no command.
  const int16_t angle = SignedAngle();
  // Turning OK into Rejected means no command runs. For example, 0.3 rounds to 0 and 360 is a
  // whole turn, so both close the dialog as if cancelled.
  if (angle == 0 || angle == 360 || angle == -360) Result = QDialog::Rejected;
  TCommandDialogForm::done(Result);
}

// --- Deskew ---

TDeskewDocumentForm::TDeskewDocumentForm(std::shared_ptr<ILocalization> Localization)
    : TCommandDialogForm("DeskewDocumentForm", "Deskew Document", DeskewWidth, 165, std::move(Localization)) {
  const TFormControls controls = Build(DeskewControls);
  // The maximum angle runs from 1 to 90 with a default of 20; the threshold runs from 0 to 100
  // with a default of 50.
  FMaxAngleEdit = RangedEdit(controls, "MaxAngleEdit", 1, 90);
  FAutoThresholdBox = controls.Get<TQDLCheckBox>("AutoThresholdBox");
  FThresholdText = controls.Get<TQDLLabel>("Label3");
  FThresholdEdit = RangedEdit(controls, "ThresholdEdit", 0, 100);
  FinishSetup();
  FMaxAngleEdit->SetValue(20);
  FThresholdEdit->SetValue(50);
  // The handler is connected before setChecked(true), so if that call toggles the box,
  // AutoThresholdBoxChange disables the threshold label and edit.
  connect(FAutoThresholdBox, &QCheckBox::toggled, this, [this] { AutoThresholdBoxChange(); });
  FAutoThresholdBox->setChecked(true);
  ArrangeControlsEx({controls.Find("Label1")}, {FMaxAngleEdit}, 1);
  PlaceRightOf(FMaxAngleEdit, controls.Find("Label2"));
  ArrangeControlsEx({FThresholdText}, {FThresholdEdit}, 1);
}

void TDeskewDocumentForm::AutoThresholdBoxChange() {
  // The threshold controls are usable only while automatic threshold is off.
  const bool manual = !FAutoThresholdBox->isChecked();
  FThresholdText->setEnabled(manual);
  FThresholdEdit->setEnabled(manual);
}

std::unique_ptr<TCommandParameter> TDeskewDocumentForm::GetParameter() {
  // The threshold value is passed even when the automatic flag is set.
  return std::make_unique<TDeskewDocumentCommandParameter>(TBitmapTransformQuality::Linear,
                                                           FAutoThresholdBox->isChecked(), FMaxAngleEdit->Value(),
                                                           FThresholdEdit->Value());
}

// --- Impasto ---

TImpastoPropertiesForm::TImpastoPropertiesForm(std::shared_ptr<ILocalization> Localization,
                                               std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("ImpastoPropertiesForm", "Impasto", ImpastoWidth, 189, std::move(Localization)) {
  // The group and the light source are placed by hand; the three amount rows are then built inside
  // the group with BuildForm.
  auto* group = Place(new TQDLGroupBox(QStringLiteral("Surface Lighting"), this), "GroupBox", Margin, Margin,
                      ImpastoGroupWidth, ImpastoGroupHeight);
  FLightSourceEdit = Place(new TQDLLightSourceEdit(group), "LightSourceEdit", LabelLeft, GroupRowTop(0),
                           LightSourceSide, LightSourceSide);
  FLightSourceEdit->setToolTip(QStringLiteral("Light source"));
  const TFormControls amounts = BuildForm(*group, ImpastoAmounts);
  // Amount runs from 0 to 300; exposure and shine run from 0 to 200.
  FAmountEdit = RangedEdit(amounts, "AmountEdit", 0, 300);
  FExposureEdit = RangedEdit(amounts, "ExposureEdit", 0, 200);
  FShineEdit = RangedEdit(amounts, "ShineEdit", 0, 200);
  const TFormControls controls = Build(ImpastoControls);
  FEnableImpastoBox = controls.Get<TQDLCheckBox>("EnableImpastoBox");
  connect(controls.Get<TQDLButton>("ResetBtn"), &QPushButton::clicked, this, [this] { ResetBtnClick(); });
  FinishSetup();

  FDocumentData = ActiveData(Documents);
  if (FDocumentData) {
    // Assumes Impasto() returns a valid object for any active document. The originals are copied
    // so that Reset can show them again.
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
  ArrangeControlsEx({amounts.Find("Label1"), amounts.Find("Label2"), amounts.Find("Label3")},
                    {FAmountEdit, FExposureEdit, FShineEdit}, 3);
}

// Converts the stored values to slider units. Amount is highlight / 0.05, and exposure and shine
// are the value times 200. With the header defaults (5.0, 0.5, 0.5), all three edits show 100.
void TImpastoPropertiesForm::ShowValues() {
  const TUpdateGuard guard(FUpdateCount);
  FLightSourceEdit->SetValue(QPointF(FOriginalLightPosX, FOriginalLightPosY));
  FAmountEdit->SetValue(RoundEven(FOriginalHighlight / 0.05f));
  FExposureEdit->SetValue(RoundEven(FOriginalDiffuse * 200.0f));
  FShineEdit->SetValue(RoundEven(FOriginalSpecular * 200.0f));
  FEnableImpastoBox->setChecked(FOriginalVisible);
  // The enable box still shows the original visibility, but it cannot be changed when the document
  // has no impasto.
  FEnableImpastoBox->setEnabled(FHasImpasto);
}

// Reset only rewrites the controls; the document is not touched because nothing has been applied
// yet.
void TImpastoPropertiesForm::ResetBtnClick() { ShowValues(); }

// Reverses the ShowValues scaling. For example, amount 100 gives a highlight of 5.0, and exposure
// 100 gives 0.5.
std::unique_ptr<TCommandParameter> TImpastoPropertiesForm::GetParameter() {
  const QPointF light = FLightSourceEdit->Value();
  return std::make_unique<TSetImpastoPropertiesCommandParameter>(
      TFloatPoint{float(light.x()), float(light.y())}, float(FAmountEdit->Value()) * 0.05f,
      float(FExposureEdit->Value()) / 200.0f, float(FShineEdit->Value()) / 200.0f, FEnableImpastoBox->isChecked());
}

// --- New guide ---

TAddGuideForm::TAddGuideForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                             std::shared_ptr<IPreferences> Preferences)
    : TCommandDialogForm("AddGuideForm", "New Guide", GuideWidth, 120, std::move(Localization)) {
  const TFormControls controls = Build(GuideControls);
  FHorizontalBtn = controls.Get<TQDLRadioButton>("HorizontalBtn");
  FVerticalBtn = controls.Get<TQDLRadioButton>("VerticalBtn");
  FHorizontalBtn->setChecked(true);
  auto* label = controls.Get<TQDLLabel>("Label1");
  FPosEdit = controls.Get<TQDLComboTrackBar>("PosEdit");
  // The range is in the shown unit. ShowValue switches between 0 decimals for pixels and 4 for
  // other units.
  FPosEdit->SetRange(0, 9999);
  FPosEdit->SetDecimals(4);
  label->SetScrubControl(FPosEdit);
  FPosUnitBox = controls.Get<TQDLComboBox>("PosUnitBox");
  FinishSetup();
  // Without an active document the conversion uses the default 72 dpi.
  if (TDocumentData* data = ActiveData(Documents)) FDocumentDpi = data->Dpi();
  {
    const TUpdateGuard guard(FUpdateCount);
    // A missing preference or an unknown unit name falls back to Pixel.
    const std::string unitName =
        Preferences ? Preferences->GetValueAs<std::string>(TPreferencesEntry::DefaultUnit, "Pixel") : "Pixel";
    FPosUnitBox->setCurrentIndex(
        MeasurementUnitToIndex(EnumFromNameDef<TMeasurementUnit>(unitName, TMeasurementUnit::Pixel)));
    // The unit and the value are set before the change handlers are attached below, so this setup
    // does not re-enter PosEditChange or PosUnitBoxChange.
    ShowValue();
  }
  FPosEdit->OnChange = [this](TQDLComboTrackBar*) { PosEditChange(); };
  connect(FPosUnitBox, &QComboBox::currentIndexChanged, this, [this] { PosUnitBoxChange(); });
  ArrangeControlsEx({label}, {FPosEdit}, 0);
  PlaceRightOf(FPosEdit, FPosUnitBox);
}

// FValue in pixels is the stored position; this shows it converted to the selected unit. The text
// is formatted in the current locale with 0 or 4 decimals, then passed through TrimNumberText with
// the locale's decimal point.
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
  // Converts the typed value back to pixels and clamps negatives to 0. ShowValue then shows the
  // pixel value that will actually be used.
  FValue = std::max(0, MeasurementUnitToPixels(unit, float(FPosEdit->Value()), float(FDocumentDpi)));
  ShowValue();
}

void TAddGuideForm::PosUnitBoxChange() {
  // Changing the unit keeps FValue and only shows it in the new unit.
  if (FUpdateCount != 0) return;
  ShowValue();
}

std::unique_ptr<TCommandParameter> TAddGuideForm::GetParameter() {
  // The position is always sent in pixels, whatever unit is shown.
  return std::make_unique<TAddGuideCommandParameter>(
      FHorizontalBtn->isChecked() ? TTesselGuideOrientation::Horizontal : TTesselGuideOrientation::Vertical, FValue);
}

}  // namespace velvorin
