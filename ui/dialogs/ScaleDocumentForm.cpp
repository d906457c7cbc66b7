/*
 * Builds the document size dialog on TSizeForm. It adds a resolution row to both size groups, a
 * scale row, and a resample check box with a quality box. The constructor loads the active
 * document's size and resolution under the update guard, picks the quality named by the
 * preference, and turns constraint and resampling on. The resolution and resample handlers return
 * while FUpdateCount is nonzero and raise it themselves, so the changes they make don't re-enter
 * them. GetParameter reports the new pixel size, the rounded resolution, the resample flag and the
 * quality.
 */
#include "ui/dialogs/ScaleDocumentForm.h"

#include <QCheckBox>
#include <QComboBox>

#include "commands/DocumentGeometryCommands.h"
#include "document/DocumentData.h"
#include "platform/Format.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"

namespace velvorin {

using namespace DialogMetrics;

namespace {

// The qualities offered, in the box's order.
constexpr TBitmapScaleQuality OfferedQualities[] = {TBitmapScaleQuality::Nearest, TBitmapScaleQuality::Linear,
                                                    TBitmapScaleQuality::Spline, TBitmapScaleQuality::Lanczos};

// The preference names a quality by its value name, letter case aside.
TBitmapScaleQuality QualityNamed(const std::string& Name) {
  // The cast TBitmapScaleQuality(i) assumes these names sit in the enum's own order. A name is
  // matched without regard to case, so "spline" gives index 3, Spline; an empty or unknown name
  // gives Nearest.
  static constexpr const char* names[] = {"Nearest", "Linear", "Cosine", "Spline", "Lanczos", "Mitchell"};
  for (size_t i = 0; i < std::size(names); ++i)
    if (QString::fromStdString(Name).compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
      return TBitmapScaleQuality(i);
  return TBitmapScaleQuality::Nearest;
}

using K = TFormControlKind;
// The resolution rows below the size rows of the current and the new size group.
// clang-format off
constexpr TFormControl CurrentDpiRow[] = {
    {K::Label, "Label3", {LabelLeft, GroupRowTop(2)}, "Resolution:"},
    {K::FixedLabel, "DpiLabel", {ControlLeft, GroupRowTop(2), 180}},
};
// Both resolution rows use GroupRowTop(2), the third row, under width and height.
constexpr TFormControl NewDpiRow[] = {
    {K::Label, "Label6", {LabelLeft, GroupRowTop(2)}, "Resolution:"},
    {K::ComboTrackBar, "DpiEdit", {ControlLeft, GroupRowTop(2), EditWidth}},
    {K::Label, "Label7", {UnitLeft, GroupRowTop(2)}, "pixels/inch"},
};
// clang-format on

}  // namespace

TScaleDocumentForm::TScaleDocumentForm(std::shared_ptr<ILocalization> Localization,
                                       std::shared_ptr<IDocuments> Documents, std::shared_ptr<IPreferences> Preferences)
    : TSizeForm("ScaleDocumentForm", "Document Size", ClientHeight, std::move(Localization), std::move(Preferences)),
      FDocuments(std::move(Documents)) {
  BuildCurrentGroup(Margin, 1);
  const TFormControls current = BuildForm(*FGroupBox1, CurrentDpiRow);
  FDpiLabel = current.Get<TQDLLabel>("DpiLabel");
  FCurrentLabels.push_back(current.Find("Label3"));
  FCurrentValues.push_back(FDpiLabel);

  // The new group is sized to GroupRowTop(4), which covers rows 0 to 3: width, height, resolution
  // and the scale row built at 3.
  BuildNewSizeRows(FGroupBox1->geometry().bottom() + 8, GroupRowTop(4), true);
  const TFormControls next = BuildForm(*FGroupBox2, NewDpiRow);
  FDpiEdit = next.Get<TQDLComboTrackBar>("DpiEdit");
  // Whole numbers from 1 to 1000. The value stays 72 until the document's resolution is read
  // below.
  FDpiEdit->SetRange(1, 1000);
  FDpiEdit->SetDecimals(0);
  FDpiEdit->SetValue(72);
  next.Get<TQDLLabel>("Label6")->SetScrubControl(FDpiEdit);
  FNewLabels.push_back(next.Find("Label6"));
  FNewControls.push_back(FDpiEdit);
  BuildScaleRow(3);
  // The handler is attached after the initial SetValue(72), so that value doesn't trigger it.
  FDpiEdit->OnChange = [this](TQDLComboTrackBar*) { DpiEditChange(); };

  // The resample row sits just under the constrain box.
  const int boxTop = FConstrainBox->geometry().bottom() + 6;
  // clang-format off
  const TFormControl resampleRow[] = {
      {TFormControlKind::CheckBox, "ResampleBox", {Margin + 10, boxTop, 150}, "Resample document:"},
      {TFormControlKind::ComboBox, "ResampleQualityBox", {Margin + 160, boxTop, 140},
       "Nearest neighbor\nLinear\nLinear smoother\nLinear sharper"},
  };
  // clang-format on
  const TFormControls resample = Build(resampleRow);
  FResampleBox = resample.Get<TQDLCheckBox>("ResampleBox");
  FResampleQualityBox = resample.Get<TQDLComboBox>("ResampleQualityBox");
  connect(FResampleBox, &QCheckBox::toggled, this, [this] { ResampleBoxChange(); });

  FinishSetup();
  ArrangeControlsEx({FResampleBox}, {FResampleQualityBox}, 3);

  if (FDocuments)
    if (const std::shared_ptr<IDocument> document = FDocuments->GetActive()) FDocumentData = document->Data();
  const TUpdateGuard guard(FUpdateCount);
  if (FDocumentData) {
    FCurrent = TSize{FDocumentData->Width(), FDocumentData->Height()};
    FDocumentDpi = FDocumentData->Dpi();
    FBytesPerPixel = FDocumentData->Mode() == TTesselColorMode::RGB16 ? 6 : 3;
  }
  // With no active document FDocumentDpi keeps 72, so the edit and the label both show 72.
  FDpiEdit->SetValue(FDocumentDpi);
  FillCurrentLabels(FCurrent, float(FDocumentDpi));
  // The label reads, for example, "300 dpi", with the unit translated.
  FDpiLabel->setText(QString::fromStdString(Format("%d %s", FDocumentDpi, _("dpi").c_str())));
  TakeDefaultUnit();
  SetSize(FCurrent.Width, FCurrent.Height);
  FScaleEdit->SetValue(100);
  SetConstrain(true);
  SetResample(true);
  // Without preferences the name is empty, which QualityNamed maps to Nearest, so the box starts
  // at index 0.
  const std::string quality = FPreferences ? FPreferences->GetValueAs<std::string>(TPreferencesEntry::ResampleQuality, "")
                                           : std::string();
  const TBitmapScaleQuality preferred = QualityNamed(quality);
  int index = 0;
  // A preferred quality the box doesn't offer, such as Cosine or Mitchell, leaves index 0,
  // Nearest.
  for (int i = 0; i < 4; ++i)
    if (OfferedQualities[i] == preferred) index = i;
  FResampleQualityBox->setCurrentIndex(index);
  ArrangeColumns();
  UpdateSizes();
}

// The edit's value goes through RoundEven, so a fractional resolution comes back as a whole
// number.
int32_t TScaleDocumentForm::Resolution() const { return RoundEven(FDpiEdit->Value()); }

TBitmapScaleQuality TScaleDocumentForm::Quality() const {
  // The clamp maps a currentIndex of -1, an empty box, to Nearest.
  return OfferedQualities[std::clamp(FResampleQualityBox->currentIndex(), 0, 3)];
}

bool TScaleDocumentForm::ScaleRowEnabled() const {
  // The scale row is usable only with both constrain and resample on. FResampleBox is null until
  // the resample row is built after the scale row, and the check covers any call made before then.
  return FConstrainBox->isChecked() && FResampleBox && FResampleBox->isChecked();
}

void TScaleDocumentForm::SetResample(bool Value) {
  {
    // The guard makes the toggled signal from setChecked reach ResampleBoxChange with FUpdateCount
    // nonzero, so the handler returns.
    const TUpdateGuard guard(FUpdateCount);
    FResampleBox->setChecked(Value);
  }
  // Without resampling the pixel size is fixed: the size edits, units, constrain box and quality
  // box are disabled, and only the resolution stays editable.
  for (QWidget* w : std::initializer_list<QWidget*>{FNewWidthText, FNewHeightText, FWidthEdit, FHeightEdit,
                                                    FWidthUnitComboBox, FHeightUnitComboBox, FConstrainBox,
                                                    FResampleQualityBox})
    w->setEnabled(Value);
  // The constrain state is reapplied so that it follows the new resample setting.
  SetConstrain(FConstrainBox->isChecked());
}

void TScaleDocumentForm::DpiEditChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  // The edit snaps to the whole resolution. The pixel size is then set again unchanged, so values
  // the base derives from Dpi() are recomputed.
  FDpiEdit->SetValue(Resolution());
  SetSize(FSize.Width, FSize.Height);
}

void TScaleDocumentForm::ResampleBoxChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  SetResample(FResampleBox->isChecked());
}

std::unique_ptr<TCommandParameter> TScaleDocumentForm::GetParameter() {
  return std::make_unique<TScaleDocumentCommandParameter>(FSize.Width, FSize.Height, Resolution(),
                                                          FResampleBox->isChecked(), Quality());
}

// Example: with resampling on and 800×600 unchanged, a change of resolution from 72 to 300 is
// rejected. With resampling off and the resolution still 72, the dialog is also rejected.
void TScaleDocumentForm::done(int Result) {
  if (Result == QDialog::Accepted) {
    const bool resample = FResampleBox->isChecked();
    // With resampling a new resolution alone is not applied; without it nothing but
    // the resolution can change.
    if (resample && FSize.Width == FCurrent.Width && FSize.Height == FCurrent.Height) Result = QDialog::Rejected;
    if (!resample && Resolution() == FDocumentDpi) Result = QDialog::Rejected;
  }
  TSizeForm::done(Result);
}

}  // namespace velvorin
