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
bool Constrained(const TQDLCheckBox* Box) { return Box && Box->isChecked(); }
}  // namespace

int32_t RoundEven(double Value) { return int32_t(std::nearbyint(Value)); }

TSizeForm::TSizeForm(const char* Name, const char* Caption, int ClientHeight,
                     std::shared_ptr<ILocalization> Localization, std::shared_ptr<IPreferences> Preferences)
    : TCommandDialogForm(Name, Caption, ClientWidth, ClientHeight, std::move(Localization)),
      FPreferences(std::move(Preferences)) {}

QWidget* TSizeForm::AddGroupLabel(QWidget* Group, const char* Name, const char* Text, int Row) {
  auto* label = new TQDLLabel(QString::fromUtf8(Text), Group);
  label->setObjectName(QString::fromLatin1(Name));
  label->setGeometry(LabelLeft, GroupRowTop(Row), 60, RowHeight);
  label->SetAutoWidth(true);
  return label;
}

void TSizeForm::BuildCurrentGroup(int Top, int ExtraRows) {
  const int width = ButtonLeft(ClientWidth) - 2 * Margin;
  FGroupBox1 = Place(new TQDLGroupBox(this), "GroupBox1", Margin, Top, width, GroupRowTop(2 + ExtraRows) - 4);
  FCurrentWidthText = AddGroupLabel(FGroupBox1, "Label3", "Width:", 0);
  FCurrentHeightText = AddGroupLabel(FGroupBox1, "Label4", "Height:", 1);
  const auto value = [this](const char* Name, int Row) {
    auto* label = new TQDLLabel(FGroupBox1);
    label->setObjectName(QString::fromLatin1(Name));
    label->setGeometry(ControlLeft, GroupRowTop(Row), 180, RowHeight);
    return label;
  };
  FWidthLabel = value("WidthLabel", 0);
  FHeightLabel = value("HeightLabel", 1);
  FCurrentLabels = {FCurrentWidthText, FCurrentHeightText};
  FCurrentValues = {FWidthLabel, FHeightLabel};
}

void TSizeForm::BuildNewSizeRows(int Top, int Height, bool Proportional) {
  const int width = ButtonLeft(ClientWidth) - 2 * Margin;
  FGroupBox2 = Place(new TQDLGroupBox(this), "GroupBox2", Margin, Top, width, Height);
  const auto row = [this](const char* Name, int Row, int Width) {
    auto* edit = new TQDLComboTrackBar(FGroupBox2);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setGeometry(ControlLeft, GroupRowTop(Row), Width, RowHeight);
    return edit;
  };
  const auto unitBox = [this](const char* Name, int Row) {
    auto* box = new TQDLComboBox(FGroupBox2);
    box->setObjectName(QString::fromLatin1(Name));
    box->setGeometry(ControlLeft + EditWidth + 6, GroupRowTop(Row), UnitWidth, RowHeight);
    box->addItems({QStringLiteral("pixels"), QStringLiteral("inches"), QStringLiteral("cm"), QStringLiteral("mm")});
    return box;
  };
  FNewWidthText = AddGroupLabel(FGroupBox2, "WidthText", "Width:", 0);
  FWidthEdit = row("WidthEdit", 0, EditWidth);
  FWidthUnitComboBox = unitBox("WidthUnitComboBox", 0);
  FNewHeightText = AddGroupLabel(FGroupBox2, "HeightText", "Height:", 1);
  FHeightEdit = row("HeightEdit", 1, EditWidth);
  FHeightUnitComboBox = unitBox("HeightUnitComboBox", 1);
  static_cast<TQDLLabel*>(FNewWidthText)->SetScrubControl(FWidthEdit);
  static_cast<TQDLLabel*>(FNewHeightText)->SetScrubControl(FHeightEdit);
  FNewLabels = {FNewWidthText, FNewHeightText};
  FNewControls = {FWidthEdit, FHeightEdit};
  for (TQDLComboTrackBar* edit : {FWidthEdit, FHeightEdit}) edit->SetDecimals(4);
  FWidthEdit->OnChange = [this](TQDLComboTrackBar*) { WidthEditChange(); };
  FHeightEdit->OnChange = [this](TQDLComboTrackBar*) { HeightEditChange(); };
  connect(FWidthUnitComboBox, &QComboBox::currentIndexChanged, this, [this] { UnitComboBoxChange(FWidthUnitComboBox); });
  connect(FHeightUnitComboBox, &QComboBox::currentIndexChanged, this,
          [this] { UnitComboBoxChange(FHeightUnitComboBox); });
  if (!Proportional) return;
  FConstrainBox = new TQDLCheckBox(QStringLiteral("Constrain proportions"), this);
  FConstrainBox->setObjectName(QStringLiteral("ConstrainBox"));
  FConstrainBox->setGeometry(Margin + LabelLeft, Top + Height + 8, width - LabelLeft, RowHeight);
  connect(FConstrainBox, &QCheckBox::toggled, this, [this] { ConstrainBoxChange(); });
}

void TSizeForm::BuildScaleRow(int Row) {
  FScaleText = AddGroupLabel(FGroupBox2, "Label8", "Scale:", Row);
  FScaleEdit = new TQDLComboTrackBar(FGroupBox2);
  FScaleEdit->setObjectName(QStringLiteral("ScaleEdit"));
  FScaleEdit->setGeometry(ControlLeft, GroupRowTop(Row), EditWidth, RowHeight);
  FScaleEdit->SetRange(1, 9999);
  FScaleEdit->SetDecimals(4);
  FScaleEdit->SetValue(100);
  static_cast<TQDLLabel*>(FScaleText)->SetScrubControl(FScaleEdit);
  FPercentText = AddGroupLabel(FGroupBox2, "Label9", "%", Row);
  FPercentText->move(ControlLeft + EditWidth + 6, GroupRowTop(Row));
  FScaleEdit->OnChange = [this](TQDLComboTrackBar*) { ScaleEditChange(); };
  FNewLabels.push_back(FScaleText);
  FNewControls.push_back(FScaleEdit);
}

void TSizeForm::FillCurrentLabels(const TSize& Size, float Dpi) {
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
    edit->SetRange(PixelsToMeasurementUnit(1, dpi, unit), PixelsToMeasurementUnit(MaxSide, dpi, unit));
    edit->SetValue(PixelsToMeasurementUnit(float(pixels), dpi, unit));
    edit->Edit()->setText(TrimNumberText(
        locale.toString(edit->Value(), 'f', unit == TMeasurementUnit::Pixel ? 0 : 4), locale.decimalPoint().at(0)));
  }
}

void TSizeForm::SetSize(int32_t Width, int32_t Height) {
  FSize = TSize{std::clamp(Width, 1, MaxSide), std::clamp(Height, 1, MaxSide)};
  ShowSizes();
  if (FConstrainBox && FScaleEdit && FConstrainBox->isChecked() && FCurrent.Width > 0) {
    const TUpdateGuard guard(FUpdateCount);
    FScaleEdit->SetValue(double(FSize.Width) / FCurrent.Width * 100);
  }
}

int32_t TSizeForm::ReadWidth() const {
  return std::clamp(MeasurementUnitToPixels(Unit(), float(FWidthEdit->Value()), Dpi()), 1, MaxSide);
}

int32_t TSizeForm::ReadHeight() const {
  return std::clamp(MeasurementUnitToPixels(Unit(), float(FHeightEdit->Value()), Dpi()), 1, MaxSide);
}

bool TSizeForm::ScaleRowEnabled() const { return FConstrainBox && FConstrainBox->isChecked(); }

void TSizeForm::SetConstrain(bool Value) {
  if (!FConstrainBox) return;
  {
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
  const int32_t w = Constrained(FConstrainBox) && FCurrent.Height > 0
                        ? RoundEven(FCurrent.Width * (double(h) / FCurrent.Height))
                        : FSize.Width;
  SetSize(w, h);
  UpdateSizes();
}

void TSizeForm::UnitComboBoxChange(TQDLComboBox* Sender) {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  FWidthUnitComboBox->setCurrentIndex(Sender->currentIndex());
  FHeightUnitComboBox->setCurrentIndex(Sender->currentIndex());
  ShowSizes();
  UpdateSizes();
}

void TSizeForm::ScaleEditChange() {
  if (FUpdateCount != 0 || !FScaleEdit) return;
  const TUpdateGuard guard(FUpdateCount);
  const float f = float(FScaleEdit->Value() / 100);
  SetSize(RoundEven(FCurrent.Width * f), RoundEven(FCurrent.Height * f));
  UpdateSizes();
}

void TSizeForm::ConstrainBoxChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  SetConstrain(FConstrainBox->isChecked());
  if (FConstrainBox->isChecked() && FCurrent.Width > 0) {
    const float f = float(FSize.Width) / float(FCurrent.Width);
    SetSize(RoundEven(FCurrent.Width * f), RoundEven(FCurrent.Height * f));
  }
  UpdateSizes();
}

}  // namespace velvorin
