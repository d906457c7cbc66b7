/*
 * Base of the size dialogs: a "current" group shows the original size read-only in the default
 * unit, and a "new" group holds width and height edits with unit boxes, an optional constrain
 * checkbox and an optional scale row. FSize holds the new size in pixels, clamped to 1..MaxSide,
 * and FCurrent holds the original. The edits show these sizes converted through Dpi() into the
 * chosen unit. Every change handler returns at once while FUpdateCount is non-zero, and code that
 * sets controls raises it with TUpdateGuard, so programmatic updates do not re-enter the handlers.
 * BuildScaleRow places its controls in FGroupBox2, so BuildNewSizeRows must run first.
 */
#include "ui/dialogs/SizeForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <cmath>

#include "platform/Format.h"
#include "services/UnitConversion.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"

namespace velvorin {

using namespace DialogMetrics;

namespace {
// The two groups fill the width left of the button column.
constexpr int GroupWidth = ButtonLeft(TSizeForm::ClientWidth) - 2 * Margin, ValueWidth = 180;
// A missing box counts as not constrained.
bool Constrained(const TQDLCheckBox* Box) { return Box && Box->isChecked(); }
}  // namespace

int32_t RoundEven(double Value) { return int32_t(std::nearbyint(Value)); }

TSizeForm::TSizeForm(const char* Name, const char* Caption, int ClientHeight,
                     std::shared_ptr<ILocalization> Localization, std::shared_ptr<IPreferences> Preferences)
    : TCommandDialogForm(Name, Caption, ClientWidth, ClientHeight, std::move(Localization)),
      FPreferences(std::move(Preferences)) {}

// Builds a single label into the given group at the given row and returns it.
QWidget* TSizeForm::AddGroupLabel(QWidget* Group, const char* Name, const char* Text, int Row) {
  const TFormControl row{TFormControlKind::Label, Name, {LabelLeft, GroupRowTop(Row)}, Text};
  return BuildForm(*Group, {&row, 1}).Get<TQDLLabel>(Name);
}

// The group's height covers two fixed rows (width and height) plus ExtraRows further rows.
void TSizeForm::BuildCurrentGroup(int Top, int ExtraRows) {
  using Kind = TFormControlKind;
  // clang-format off
  const TFormControl rows[] = {
      {Kind::GroupBox, "GroupBox1", {Margin, Top, GroupWidth, GroupRowTop(2 + ExtraRows) - 4}},
      {Kind::Label, "Label3", {LabelLeft, GroupRowTop(0)}, "Width:", "GroupBox1"},
      {Kind::Label, "Label4", {LabelLeft, GroupRowTop(1)}, "Height:", "GroupBox1"},
      {Kind::FixedLabel, "WidthLabel", {ControlLeft, GroupRowTop(0), ValueWidth}, nullptr, "GroupBox1"},
      {Kind::FixedLabel, "HeightLabel", {ControlLeft, GroupRowTop(1), ValueWidth}, nullptr, "GroupBox1"},
  };
  // clang-format on
  const TFormControls controls = Build(rows);
  FGroupBox1 = controls.Get<TQDLGroupBox>("GroupBox1");
  FCurrentWidthText = controls.Find("Label3");
  FCurrentHeightText = controls.Find("Label4");
  FWidthLabel = controls.Get<TQDLLabel>("WidthLabel");
  FHeightLabel = controls.Get<TQDLLabel>("HeightLabel");
  // These paired lists feed ArrangeColumns.
  FCurrentLabels = {FCurrentWidthText, FCurrentHeightText};
  FCurrentValues = {FWidthLabel, FHeightLabel};
}

void TSizeForm::BuildNewSizeRows(int Top, int Height, bool Proportional) {
  using Kind = TFormControlKind;
  // clang-format off
  const TFormControl rows[] = {
      {Kind::GroupBox, "GroupBox2", {Margin, Top, GroupWidth, Height}},
      {Kind::Label, "WidthText", {LabelLeft, GroupRowTop(0)}, "Width:", "GroupBox2"},
      {Kind::ComboTrackBar, "WidthEdit", {ControlLeft, GroupRowTop(0), EditWidth}, nullptr, "GroupBox2"},
      {Kind::ComboBox, "WidthUnitComboBox", {UnitLeft, GroupRowTop(0), UnitWidth}, UnitBoxItems, "GroupBox2"},
      {Kind::Label, "HeightText", {LabelLeft, GroupRowTop(1)}, "Height:", "GroupBox2"},
      {Kind::ComboTrackBar, "HeightEdit", {ControlLeft, GroupRowTop(1), EditWidth}, nullptr, "GroupBox2"},
      {Kind::ComboBox, "HeightUnitComboBox", {UnitLeft, GroupRowTop(1), UnitWidth}, UnitBoxItems, "GroupBox2"},
  };
  // clang-format on
  const TFormControls controls = Build(rows);
  FGroupBox2 = controls.Get<TQDLGroupBox>("GroupBox2");
  FNewWidthText = controls.Find("WidthText");
  FWidthEdit = controls.Get<TQDLComboTrackBar>("WidthEdit");
  FWidthUnitComboBox = controls.Get<TQDLComboBox>("WidthUnitComboBox");
  FNewHeightText = controls.Find("HeightText");
  FHeightEdit = controls.Get<TQDLComboTrackBar>("HeightEdit");
  FHeightUnitComboBox = controls.Get<TQDLComboBox>("HeightUnitComboBox");
  static_cast<TQDLLabel*>(FNewWidthText)->SetScrubControl(FWidthEdit);
  static_cast<TQDLLabel*>(FNewHeightText)->SetScrubControl(FHeightEdit);
  FNewLabels = {FNewWidthText, FNewHeightText};
  FNewControls = {FWidthEdit, FHeightEdit};
  // Four decimals is only the starting value; ShowSizes switches to 0 for pixels.
  for (TQDLComboTrackBar* edit : {FWidthEdit, FHeightEdit}) edit->SetDecimals(4);
  FWidthEdit->OnChange = [this](TQDLComboTrackBar*) { WidthEditChange(); };
  FHeightEdit->OnChange = [this](TQDLComboTrackBar*) { HeightEditChange(); };
  // Both unit boxes share one handler, which copies the sender's choice to the other box.
  connect(FWidthUnitComboBox, &QComboBox::currentIndexChanged, this, [this] { UnitComboBoxChange(FWidthUnitComboBox); });
  connect(FHeightUnitComboBox, &QComboBox::currentIndexChanged, this,
          [this] { UnitComboBoxChange(FHeightUnitComboBox); });
  // Without proportional sizing no constrain box is made; the checks of FConstrainBox elsewhere
  // allow for that.
  if (!Proportional) return;
  // clang-format off
  const TFormControl constrain{Kind::CheckBox, "ConstrainBox",
                               {Margin + LabelLeft, Top + Height + 8, GroupWidth - LabelLeft}, "Constrain proportions"};
  // The checkbox sits 8 px below the group, indented to line up with the labels.
  FConstrainBox = Build({&constrain, 1}).Get<TQDLCheckBox>("ConstrainBox");
  connect(FConstrainBox, &QCheckBox::toggled, this, [this] { ConstrainBoxChange(); });
}

// The scale row goes inside FGroupBox2. It accepts 1 to 9999 percent and starts at 100.
void TSizeForm::BuildScaleRow(int Row) {
  using Kind = TFormControlKind;
  const TFormControl rows[] = {
      {Kind::Label, "Label8", {LabelLeft, GroupRowTop(Row)}, "Scale:"},
      {Kind::ComboTrackBar, "ScaleEdit", {ControlLeft, GroupRowTop(Row), EditWidth}},
      {Kind::Label, "Label9", {UnitLeft, GroupRowTop(Row)}, "%"},
  };
  // clang-format on
  const TFormControls controls = BuildForm(*FGroupBox2, rows);
  FScaleText = controls.Find("Label8");
  FScaleEdit = controls.Get<TQDLComboTrackBar>("ScaleEdit");
  FPercentText = controls.Find("Label9");
  FScaleEdit->SetRange(1, 9999);
  FScaleEdit->SetDecimals(4);
  FScaleEdit->SetValue(100);
  static_cast<TQDLLabel*>(FScaleText)->SetScrubControl(FScaleEdit);
  FScaleEdit->OnChange = [this](TQDLComboTrackBar*) { ScaleEditChange(); };
  FNewLabels.push_back(FScaleText);
  FNewControls.push_back(FScaleEdit);
}

void TSizeForm::FillCurrentLabels(const TSize& Size, float Dpi) {
  // Falls back to pixels when there are no preferences or the stored name is unknown. Other units
  // are shown with two decimals.
  const std::string unitName =
      FPreferences ? FPreferences->GetValueAs<std::string>(TPreferencesEntry::DefaultUnit, "Pixel") : "Pixel";
  const TMeasurementUnit unit = EnumFromNameDef<TMeasurementUnit>(unitName, TMeasurementUnit::Pixel);
  const auto text = [&](int32_t Pixels) {
    switch (unit) {
      case TMeasurementUnit::Pixel: return Format("%d %s", Pixels, _("pixels").c_str());
      case TMeasurementUnit::Inch: return FixedText(PixelsToInches(float(Pixels), Dpi), 2) + " " + _("inches");
      case TMeasurementUnit::Centimeter:
        return FixedText(PixelsToCentimeters(float(Pixels), Dpi), 2) + " " + _("cm");
      case TMeasurementUnit::Millimeter:
        return FixedText(PixelsToMillimeters(float(Pixels), Dpi), 2) + " " + _("mm");
    }
    return std::string();
  };
  FWidthLabel->setText(QString::fromStdString(text(Size.Width)));
  FHeightLabel->setText(QString::fromStdString(text(Size.Height)));
}

void TSizeForm::TakeDefaultUnit() {
  const std::string unitName =
      FPreferences ? FPreferences->GetValueAs<std::string>(TPreferencesEntry::DefaultUnit, "Pixel") : "Pixel";
  const int index = MeasurementUnitToIndex(EnumFromNameDef<TMeasurementUnit>(unitName, TMeasurementUnit::Pixel));
  // The guard keeps these index changes from firing UnitComboBoxChange.
  const TUpdateGuard guard(FUpdateCount);
  FWidthUnitComboBox->setCurrentIndex(index);
  FHeightUnitComboBox->setCurrentIndex(index);
}

TMeasurementUnit TSizeForm::Unit() const { return IndexToMeasurementUnit(FWidthUnitComboBox->currentIndex()); }

void TSizeForm::ShowSizes() {
  const TUpdateGuard guard(FUpdateCount);
  const TMeasurementUnit unit = Unit();
  const float dpi = Dpi();
  const QLocale locale;
  for (auto [edit, pixels] : {std::pair{FWidthEdit, FSize.Width}, std::pair{FHeightEdit, FSize.Height}}) {
    // The range is one pixel to the largest side, in the shown unit.
    edit->SetDecimals(unit == TMeasurementUnit::Pixel ? 0 : 4);
    // Decimals, range and value are set in that order for each edit. The text is then rewritten
    // with the locale's decimal point and trimmed.
    edit->SetRange(PixelsToMeasurementUnit(1, dpi, unit), PixelsToMeasurementUnit(MaxSide, dpi, unit));
    edit->SetValue(PixelsToMeasurementUnit(float(pixels), dpi, unit));
    edit->Edit()->setText(TrimNumberText(
        locale.toString(edit->Value(), 'f', unit == TMeasurementUnit::Pixel ? 0 : 4), locale.decimalPoint().at(0)));
  }
}

void TSizeForm::SetSize(int32_t Width, int32_t Height) {
  // Out-of-range input is clamped. Width 0 becomes 1, and any side above MaxSide becomes MaxSide.
  FSize = TSize{std::clamp(Width, 1, MaxSide), std::clamp(Height, 1, MaxSide)};
  ShowSizes();
  // Keeps the scale in step while constrained. For example, a current width of 800 and a new width
  // of 400 give 50 %.
  if (FConstrainBox && FScaleEdit && FConstrainBox->isChecked() && FCurrent.Width > 0) {
    const TUpdateGuard guard(FUpdateCount);
    FScaleEdit->SetValue(double(FSize.Width) / FCurrent.Width * 100);
  }
}

int32_t TSizeForm::ReadWidth() const {
  // The edit's value is converted back to pixels in the shown unit and clamped like SetSize.
  return std::clamp(MeasurementUnitToPixels(Unit(), float(FWidthEdit->Value()), Dpi()), 1, MaxSide);
}

int32_t TSizeForm::ReadHeight() const {
  return std::clamp(MeasurementUnitToPixels(Unit(), float(FHeightEdit->Value()), Dpi()), 1, MaxSide);
}

bool TSizeForm::ScaleRowEnabled() const { return FConstrainBox && FConstrainBox->isChecked(); }

void TSizeForm::SetConstrain(bool Value) {
  if (!FConstrainBox) return;
  {
    // The guard's scope ends after setChecked, so the toggled signal reaches ConstrainBoxChange
    // only as a no-op. The scale row is enabled only while the box is checked.
    const TUpdateGuard guard(FUpdateCount);
    FConstrainBox->setChecked(Value);
  }
  if (!FScaleEdit) return;
  const bool enabled = ScaleRowEnabled();
  FScaleText->setEnabled(enabled);
  FScaleEdit->setEnabled(enabled);
  FPercentText->setEnabled(enabled);
}

void TSizeForm::UpdateSizes() {
  const auto caption = [this](const char* Source, const TSize& Size) {
    // The product is computed in 64 bits: 30000 × 30000 × 4 bytes is 3.6e9, which would overflow
    // int32.
    const int64_t bytes = int64_t(Size.Width) * Size.Height * FBytesPerPixel;
    return QString::fromStdString(FormatTranslated(_(Source), Source, FormatFileSize(bytes, FLocalization)));
  };
  FGroupBox1->SetCaption(caption("Current Size: %s", FCurrent));
  FGroupBox2->SetCaption(caption("New Size: %s", FSize));
}

void TSizeForm::ArrangeColumns() {
  ArrangeControlsEx(FCurrentLabels, FCurrentValues, 3);
  ArrangeControlsEx(FNewLabels, FNewControls, 3);
}


void TSizeForm::WidthEditChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  const int32_t w = ReadWidth();
  // When constrained, the height follows the original aspect ratio. For example, 800×600 with a
  // new width of 400 gives RoundEven(600 × 0.5) = 300. Otherwise the new height is kept.
  const int32_t h = Constrained(FConstrainBox) && FCurrent.Width > 0
                        ? RoundEven(FCurrent.Height * (double(w) / FCurrent.Width))
                        : FSize.Height;
  SetSize(w, h);
  UpdateSizes();
}

void TSizeForm::HeightEditChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  const int32_t h = ReadHeight();
  // Mirrors WidthEditChange, with width derived from the new height.
  const int32_t w = Constrained(FConstrainBox) && FCurrent.Height > 0
                        ? RoundEven(FCurrent.Width * (double(h) / FCurrent.Height))
                        : FSize.Width;
  SetSize(w, h);
  UpdateSizes();
}

void TSizeForm::UnitComboBoxChange(TQDLComboBox* Sender) {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  // Only the display unit changes; FSize stays in pixels, and ShowSizes reconverts it.
  FWidthUnitComboBox->setCurrentIndex(Sender->currentIndex());
  FHeightUnitComboBox->setCurrentIndex(Sender->currentIndex());
  ShowSizes();
  UpdateSizes();
}

void TSizeForm::ScaleEditChange() {
  if (FUpdateCount != 0 || !FScaleEdit) return;
  const TUpdateGuard guard(FUpdateCount);
  const float f = float(FScaleEdit->Value() / 100);
  // The scale applies to the original size. For example, 50 % of 801×601 gives 400.5 and 300.5,
  // which RoundEven turns into 400×300.
  SetSize(RoundEven(FCurrent.Width * f), RoundEven(FCurrent.Height * f));
  UpdateSizes();
}

void TSizeForm::ConstrainBoxChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  SetConstrain(FConstrainBox->isChecked());
  if (FConstrainBox->isChecked() && FCurrent.Width > 0) {
    // Turning the constraint on keeps the new width and rebuilds the height from the original
    // ratio. For example, a current size of 800×600 with a new size of 400×500 gives f = 0.5, so
    // the result is 400×300.
    const float f = float(FSize.Width) / float(FCurrent.Width);
    SetSize(RoundEven(FCurrent.Width * f), RoundEven(FCurrent.Height * f));
  }
  UpdateSizes();
}

}  // namespace velvorin
