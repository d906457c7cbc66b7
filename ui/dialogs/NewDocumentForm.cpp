/*
 * The New Document dialog: controls are built from the table below, width and height are kept as
 * pixel counts in FWidthPixels and FHeightPixels and only shown in the chosen unit at the current
 * resolution, and every user change is matched against the size presets so the preset box follows
 * the values. FUpdateCount, raised by TUpdateGuard, makes every change handler return at once
 * while the dialog sets controls itself, so programmatic changes never feed back. One static
 * TNewDocumentSessionValues carries the last confirmed values. The destructor writes them, the
 * next dialog starts from them, and TNewDocumentFormSession moves them to and from a session map.
 * Custom presets are saved and deleted through IDocumentSizePresets.
 */
#include "ui/dialogs/NewDocumentForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>
#include <exception>

#include "commands/DocumentLifecycleCommands.h"
#include "document/DocumentData.h"
#include "platform/Format.h"
#include "services/Common.h"
#include "services/UnitConversion.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "ui/controls/Button.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Edit.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/dialogs/ColorPickerForm.h"
#include "platform/ui/SvgImageList.h"

namespace velvorin {

namespace {

using namespace DialogMetrics;

// Each text is passed through _ and, for the patterns, given to FormatTranslated together with its
// untranslated form.
constexpr const char* UntitledText = "Untitled %d";
constexpr const char* ImageSizeText = "Image size: %s";
constexpr const char* ExistsText = "That preset already exists. Please choose a different name for this preset.";
constexpr const char* DeleteText = "Delete the preset \"%s\"?";

// The size rows' columns and the two group boxes, one under the other.
constexpr int ContentWidth = ButtonLeft(TNewDocumentForm::ClientWidth) - 2 * Margin;
// The landscape, portrait and colour buttons sit 8 pixels right of the unit boxes.
constexpr int SideButtonLeft = UnitLeft + UnitWidth + 8, SideButtonWidth = 26;
constexpr int ChoiceWidth = EditWidth + UnitGap + UnitWidth;
// The size group holds five rows (preset, width, height, resolution, mode), so its height is the
// top of a sixth row plus 2.
constexpr int SizeGroupTop = 38, SizeGroupHeight = GroupRowTop(5) + 2;
constexpr int BackgroundGroupTop = SizeGroupTop + SizeGroupHeight + 7;
// The preset buttons stand apart from OK and Cancel.
constexpr int PresetButtonGap = 2 * ButtonSpacing;

// Places a control at the top of a row inside its group box, in the box's coordinates.
constexpr TFormPlace InGroup(int X, int Row, int Width = 0) { return {X, GroupRowTop(Row), Width}; }
// Save and Delete take the third and fourth places of the button column, pushed down by
// PresetButtonGap to stand apart from OK and Cancel.
constexpr TFormPlace PresetButtonPlace(int Index) {
  TFormPlace place = ColumnButtonPlace(TNewDocumentForm::ClientWidth, Index);
  place.Y += PresetButtonGap;
  return place;
}

using K = TFormControlKind;
// clang-format off
constexpr TFormControl Controls[] = {
    {K::Label, "NameLabel", {Margin + LabelLeft, Margin}, "Name:"},
    {K::Edit, "NameEdit", {Margin + ControlLeft, Margin, ContentWidth - ControlLeft}},
    {K::GroupBox, "GroupBox1", {Margin, SizeGroupTop, ContentWidth, SizeGroupHeight}},
    {K::Label, "PresetLabel", InGroup(LabelLeft, 0), "Preset:", "GroupBox1"},
    {K::ComboBox, "PresetComboBox", InGroup(ControlLeft, 0, ContentWidth - ControlLeft - 10), nullptr, "GroupBox1"},
    {K::Label, "WidthLabel", InGroup(LabelLeft, 1), "Width:", "GroupBox1"},
    {K::ComboTrackBar, "WidthEdit", InGroup(ControlLeft, 1, EditWidth), nullptr, "GroupBox1"},
    {K::ComboBox, "WidthUnitComboBox", InGroup(UnitLeft, 1, UnitWidth), UnitBoxItems, "GroupBox1"},
    {K::Label, "HeightLabel", InGroup(LabelLeft, 2), "Height:", "GroupBox1"},
    {K::ComboTrackBar, "HeightEdit", InGroup(ControlLeft, 2, EditWidth), nullptr, "GroupBox1"},
    {K::ComboBox, "HeightUnitComboBox", InGroup(UnitLeft, 2, UnitWidth), UnitBoxItems, "GroupBox1"},
    {K::SpeedButton, "LandscapeBtn", InGroup(SideButtonLeft, 1, SideButtonWidth), "Landscape", "GroupBox1"},
    {K::SpeedButton, "PortraitBtn", InGroup(SideButtonLeft, 2, SideButtonWidth), "Portrait", "GroupBox1"},
    {K::Label, "ResolutionLabel", InGroup(LabelLeft, 3), "Resolution:", "GroupBox1"},
    {K::ComboTrackBar, "ResolutionEdit", InGroup(ControlLeft, 3, EditWidth), nullptr, "GroupBox1"},
    {K::Label, "ResolutionUnitLabel", InGroup(UnitLeft, 3), "pixels/inch", "GroupBox1"},
    {K::Label, "ModeLabel", InGroup(LabelLeft, 4), "Mode:", "GroupBox1"},
    {K::ComboBox, "ModeComboBox", InGroup(ControlLeft, 4, ChoiceWidth), "8 Bits/Channel\n16 Bits/Channel", "GroupBox1"},
    {K::GroupBox, "GroupBox2", {Margin, BackgroundGroupTop, ContentWidth, GroupRowTop(1) + 2}, "Background"},
    {K::Label, "ContentLabel", InGroup(LabelLeft, 0), "Contents:", "GroupBox2"},
    {K::ComboBox, "ContentComboBox", InGroup(ControlLeft, 0, ChoiceWidth), "Color\nTransparent", "GroupBox2"},
    {K::ColorPanel, "ColorPanel", InGroup(SideButtonLeft, 0, SideButtonWidth), nullptr, "GroupBox2"},
    {K::Button, "SaveBtn", PresetButtonPlace(2), "Save..."},
    {K::Button, "DeleteBtn", PresetButtonPlace(3), "Delete..."},
};
// clang-format on

std::string HexColor(const TColorRGB8& C) {
  // Packs R, G and B into one 24-bit number and writes it as six upper-case hex digits,
  // zero-padded; R=255, G=128, B=0 gives "FF8000". LoadValues reads the pairs back in this order.
  return QStringLiteral("%1").arg((uint32_t(C.R) << 16) | (uint32_t(C.G) << 8) | C.B, 6, 16, QLatin1Char('0'))
      .toUpper()
      .toStdString();
}

// Leading and trailing blanks are ignored; on failure Value is left as it was, so " 640 " sets 640
// while "64a" keeps the old number.
bool ParseInteger(const std::string& Text, int32_t& Value) {
  bool ok = false;
  const int32_t parsed = QString::fromStdString(Text).trimmed().toInt(&ok);
  if (ok) Value = parsed;
  return ok;
}

// Without shared resources or their button images an empty icon is returned instead of failing.
QIcon ButtonImage(int Index) {
  TSharedResources* shared = TSharedResources::Instance();
  return shared && shared->ButtonImages ? shared->ButtonImages->Icon(Index) : QIcon();
}

}  // namespace

// A single instance for the whole process, shared by every dialog and by the session load and
// save.
TNewDocumentSessionValues& TNewDocumentSessionValues::Current() {
  static TNewDocumentSessionValues values;
  return values;
}

// A missing key or a value that does not parse keeps the current value; false comes only for a
// null map or an exception.
bool TNewDocumentFormSession::LoadValues(const TSessionValues* Values) {
  if (!Values) return false;
  try {
    TNewDocumentSessionValues& v = TNewDocumentSessionValues::Current();
    const auto text = [&](const char* Key) -> const std::string* {
      const auto it = Values->find(Key);
      return it == Values->end() ? nullptr : &it->second;
    };
    if (const auto* s = text("NewDocument.Width")) ParseInteger(*s, v.Width);
    if (const auto* s = text("NewDocument.Height")) ParseInteger(*s, v.Height);
    if (const auto* s = text("NewDocument.Dpi")) ParseInteger(*s, v.Dpi);
    if (const auto* s = text("NewDocument.Content"))
      v.Content = EnumFromNameDef<TPresetContent>(*s, v.Content);
    if (const auto* s = text("NewDocument.Mode")) v.Mode = EnumFromNameDef<TPresetMode>(*s, v.Mode);
    // The colour is read only from exactly six characters, two per channel.
    if (const auto* s = text("NewDocument.Value"); s && s->size() == 6) {
      bool ok[3] = {};
      const QString hex = QString::fromStdString(*s);
      const int r = hex.mid(0, 2).toInt(&ok[0], 16), g = hex.mid(2, 2).toInt(&ok[1], 16),
                b = hex.mid(4, 2).toInt(&ok[2], 16);
      // "+F" and the like are not hexadecimal pairs even where the reader would take them.
      const bool digits = !hex.contains(QRegularExpression(QStringLiteral("[^0-9A-Fa-f]")));
      // Stored only when all three pairs parse and no character is outside 0-9, A-F, a-f;
      // otherwise the colour stays.
      if (ok[0] && ok[1] && ok[2] && digits) v.Color = TColorRGB8{uint8_t(b), uint8_t(g), uint8_t(r)};
    }
    // True also when some or all keys were absent.
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// All six keys are written each time, replacing what the map held under them.
bool TNewDocumentFormSession::SaveValues(TSessionValues* Values) {
  if (!Values) return false;
  const TNewDocumentSessionValues& v = TNewDocumentSessionValues::Current();
  (*Values)["NewDocument.Width"] = std::to_string(v.Width);
  (*Values)["NewDocument.Height"] = std::to_string(v.Height);
  (*Values)["NewDocument.Dpi"] = std::to_string(v.Dpi);
  (*Values)["NewDocument.Content"] = EnumName(v.Content);
  (*Values)["NewDocument.Value"] = HexColor(v.Color);
  (*Values)["NewDocument.Mode"] = EnumName(v.Mode);
  return true;
}

TNewDocumentForm::TNewDocumentForm(std::shared_ptr<ILocalization> Localization,
                                   std::shared_ptr<IDocumentSizePresets> Presets,
                                   std::shared_ptr<IErrorHandler> ErrorHandler, std::shared_ptr<IDialogs> Dialogs,
                                   std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IColorDialog> ColorDialog,
                                   QWidget* Parent)
    : TCommandDialogForm("NewDocumentForm", "New Document", ClientWidth, ClientHeight, std::move(Localization),
                         Parent),
      FPresets(std::move(Presets)),
      FErrorHandler(std::move(ErrorHandler)),
      FDialogs(std::move(Dialogs)),
      FPreferences(std::move(Preferences)),
      FColorDialog(std::move(ColorDialog)) {
  // Build creates the table's controls; Get finds each by its name in the table.
  const TFormControls controls = Build(Controls);
  FNameEdit = controls.Get<TQDLEdit>("NameEdit");
  FGroupBox1 = controls.Get<TQDLGroupBox>("GroupBox1");
  FPresetComboBox = controls.Get<TQDLComboBox>("PresetComboBox");
  FWidthEdit = controls.Get<TQDLComboTrackBar>("WidthEdit");
  FWidthUnitComboBox = controls.Get<TQDLComboBox>("WidthUnitComboBox");
  FHeightEdit = controls.Get<TQDLComboTrackBar>("HeightEdit");
  FHeightUnitComboBox = controls.Get<TQDLComboBox>("HeightUnitComboBox");
  FLandscapeBtn = controls.Get<TQDLSpeedButton>("LandscapeBtn");
  FPortraitBtn = controls.Get<TQDLSpeedButton>("PortraitBtn");
  FResolutionEdit = controls.Get<TQDLComboTrackBar>("ResolutionEdit");
  FModeComboBox = controls.Get<TQDLComboBox>("ModeComboBox");
  FContentComboBox = controls.Get<TQDLComboBox>("ContentComboBox");
  FColorPanel = controls.Get<TQDLColorPanel>("ColorPanel");
  FSaveBtn = controls.Get<TQDLButton>("SaveBtn");
  FDeleteBtn = controls.Get<TQDLButton>("DeleteBtn");
  const auto label = [&](const char* Name) { return controls.Get<TQDLLabel>(Name); };

  // Start range and precision; ShowSize resets both for the unit shown.
  for (TQDLComboTrackBar* edit : {FWidthEdit, FHeightEdit}) {
    edit->SetRange(1, MaxSide);
    edit->SetDecimals(4);
  }
  // Resolution in whole pixels per inch from 1 to 1000, starting at 72.
  FResolutionEdit->SetRange(1, 1000);
  FResolutionEdit->SetDecimals(0);
  FResolutionEdit->SetValue(72);
  label("WidthLabel")->SetScrubControl(FWidthEdit);
  label("HeightLabel")->SetScrubControl(FHeightEdit);
  label("ResolutionLabel")->SetScrubControl(FResolutionEdit);
  // The two speed buttons form a checkable pair in which checking one unchecks the other; image 0
  // is landscape, 1 portrait.
  for (auto [button, image] : {std::pair{FLandscapeBtn, 0}, std::pair{FPortraitBtn, 1}}) {
    button->setIcon(ButtonImage(image));
    button->setIconSize(QSize(16, 16));
    button->setCheckable(true);
    button->setAutoExclusive(true);
  }
  // The mode starts at 16 bits per channel and the colour at white until start values replace
  // them.
  FModeComboBox->setCurrentIndex(1);
  FColorPanel->SetValue(0xFFFFFFFF);

  // The handlers are connected only after this, so no change emitted during FinishSetup reaches
  // them.
  FinishSetup();

  // The handlers; each returns at once while the dialog itself sets controls.
  connect(FPresetComboBox, &QComboBox::currentIndexChanged, this, [this] { PresetComboBoxChange(); });
  FWidthEdit->OnChange = [this](TQDLComboTrackBar*) { WidthEditChange(); };
  FHeightEdit->OnChange = [this](TQDLComboTrackBar*) { HeightEditChange(); };
  FResolutionEdit->OnChange = [this](TQDLComboTrackBar*) { ResolutionEditChange(); };
  connect(FWidthUnitComboBox, &QComboBox::currentIndexChanged, this, [this] { UnitComboBoxChange(FWidthUnitComboBox); });
  connect(FHeightUnitComboBox, &QComboBox::currentIndexChanged, this,
          [this] { UnitComboBoxChange(FHeightUnitComboBox); });
  connect(FModeComboBox, &QComboBox::currentIndexChanged, this, [this] { ModeComboBoxChange(); });
  connect(FContentComboBox, &QComboBox::currentIndexChanged, this, [this] { ContentComboBoxChange(); });
  connect(FLandscapeBtn, &QAbstractButton::clicked, this, [this] { LandscapeBtnClick(); });
  connect(FPortraitBtn, &QAbstractButton::clicked, this, [this] { PortraitBtnClick(); });
  FColorPanel->OnClick = [this](TQDLColorPanel*) { ColorPanelClick(); };
  connect(FSaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(FDeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });

  // Runs after the connections but under its own guard, so the handlers still return at once.
  ShowStartValues();
  ArrangeControlsEx({label("NameLabel")}, {FNameEdit}, 3);
  ArrangeControlsEx(
      {label("PresetLabel"), label("WidthLabel"), label("HeightLabel"), label("ResolutionLabel"), label("ModeLabel")},
      {FPresetComboBox, FWidthEdit, FHeightEdit, FResolutionEdit, FModeComboBox}, 3);
  ArrangeControlsEx({label("ContentLabel")}, {FContentComboBox}, 3);
  // Enables Save or Delete for the preset that the start values selected.
  UpdatePresetButtons();
}

// The unit comes from the DefaultUnit preference, falling back to Pixel without preferences or for
// an unknown name. Valid session values win over the first preset; when there are no presets only
// the information line is updated.
void TNewDocumentForm::ShowStartValues() {
  const TUpdateGuard guard(FUpdateCount);
  const std::string unitName =
      FPreferences ? FPreferences->GetValueAs<std::string>(TPreferencesEntry::DefaultUnit, "Pixel") : "Pixel";
  SetUnit(EnumFromNameDef<TMeasurementUnit>(unitName, TMeasurementUnit::Pixel));
  FillPresets();
  // Selected under the guard, so PresetComboBoxChange does not apply it; ApplyPreset(0) below
  // does, or SelectMatchingPreset replaces the choice.
  if (FPresetComboBox->count() > 1) FPresetComboBox->setCurrentIndex(1);
  if (TNewDocumentSessionValues::Current().Valid())
    LoadSessionValues();
  else if (FPresetComboBox->count() > 1)
    ApplyPreset(0);
  else
    UpdateInformation();
  // The name is set last, whatever the values came from.
  FNameEdit->setText(QString::fromStdString(DefaultName()));
}

// Only a confirmed dialog stores its values; a cancelled one leaves the previous session values.
// Sizes come from the pixel fields, not from the edits.
TNewDocumentForm::~TNewDocumentForm() {
  if (!Confirmed()) return;
  TNewDocumentSessionValues& v = TNewDocumentSessionValues::Current();
  v.Width = FWidthPixels;
  v.Height = FHeightPixels;
  v.Dpi = Resolution();
  v.Content = Content();
  v.Color = Color();
  v.Mode = PresetMode();
}

// Rounded up, so 72.2 would give 73.
int32_t TNewDocumentForm::Resolution() const { return int32_t(std::ceil(FResolutionEdit->Value())); }
// Read from the width box only; SetUnit keeps both boxes on the same unit.
TMeasurementUnit TNewDocumentForm::Unit() const { return IndexToMeasurementUnit(FWidthUnitComboBox->currentIndex()); }
TPresetContent TNewDocumentForm::Content() const {
  // Item 1 is Transparent; any other index counts as Color.
  return FContentComboBox->currentIndex() == 1 ? TPresetContent::Transparency : TPresetContent::Color;
}
TColorRGB8 TNewDocumentForm::Color() const { return ColorRGB8Of(FColorPanel->Value()); }
TPresetMode TNewDocumentForm::PresetMode() const {
  return FModeComboBox->currentIndex() == 0 ? TPresetMode::RGB8 : TPresetMode::RGB16;
}
// Item 0 is "Custom", so -1 means no preset and item k stands for preset k-1.
int32_t TNewDocumentForm::PresetIndex() const { return FPresetComboBox->currentIndex() - 1; }

// A NewCount of 2 gives "Untitled 3".
std::string TNewDocumentForm::DefaultName() const {
  return FormatTranslated(_(UntitledText), UntitledText, TDocumentData::NewCount() + 1);
}

std::unique_ptr<TCommandParameter> TNewDocumentForm::GetParameter() {
  // When nothing valid is left of the typed name, the default name is used.
  std::string name = MakeValidFileName(FNameEdit->text().toStdString());
  if (name.empty()) name = DefaultName();
  return std::make_unique<TNewDocumentCommandParameter>(
      name, FWidthPixels, FHeightPixels, Resolution(),
      PresetMode() == TPresetMode::RGB8 ? TTesselColorMode::RGB8 : TTesselColorMode::RGB16,
      Content() == TPresetContent::Transparency, Color());
}

// "Custom" is always item 0, even when there is no preset source.
void TNewDocumentForm::FillPresets() {
  const TUpdateGuard guard(FUpdateCount);
  FPresetComboBox->clear();
  FPresetComboBox->addItem(QString::fromStdString(_("Custom")));
  if (!FPresets) return;
  for (int32_t i = 0; i < FPresets->PresetCount(); ++i)
    FPresetComboBox->addItem(QString::fromStdString(FPresets->GetPreset(i).Caption));
}

// An index outside the presets does nothing. The resolution is set first, so the sizes are shown
// at the preset's dpi.
void TNewDocumentForm::ApplyPreset(int32_t Index) {
  if (!FPresets || Index < 0 || Index >= FPresets->PresetCount()) return;
  const TUpdateGuard guard(FUpdateCount);
  const TSizePreset preset = FPresets->GetPreset(Index);
  SetResolution(preset.Dpi);
  // Format Default keeps the current unit; any other format is taken as the TMeasurementUnit of
  // the same number, the reverse of the cast in SaveBtnClick.
  if (preset.Format != TPresetFormat::Default) SetUnit(TMeasurementUnit(int(preset.Format)));
  SetWidthPixels(preset.Width);
  SetHeightPixels(preset.Height);
  SetContent(preset.Content);
  SetColor(preset.ContentValue);
  FModeComboBox->setCurrentIndex(preset.Mode == TPresetMode::RGB8 ? 0 : 1);
  UpdateInformation();
  UpdatePresetButtons();
}

// Unlike ApplyPreset the unit is kept, and the preset box is chosen by matching the loaded values.
void TNewDocumentForm::LoadSessionValues() {
  const TUpdateGuard guard(FUpdateCount);
  const TNewDocumentSessionValues& v = TNewDocumentSessionValues::Current();
  SetResolution(v.Dpi);
  SetWidthPixels(v.Width);
  SetHeightPixels(v.Height);
  SetContent(v.Content);
  SetColor(v.Color);
  FModeComboBox->setCurrentIndex(v.Mode == TPresetMode::RGB8 ? 0 : 1);
  UpdateInformation();
  SelectMatchingPreset();
}

// Converts the pixel count to the unit at the current dpi; 600 pixels at 300 dpi show as 2 inches.
// The range is recomputed so it still means 1 to MaxSide pixels in that unit.
void TNewDocumentForm::ShowSize(TQDLComboTrackBar* Edit, int32_t Pixels) {
  const TUpdateGuard guard(FUpdateCount);
  const TMeasurementUnit unit = Unit();
  const float dpi = float(Resolution());
  // The edit's range is one pixel to the largest side, in the shown unit.
  Edit->SetDecimals(unit == TMeasurementUnit::Pixel ? 0 : 4);
  Edit->SetRange(PixelsToMeasurementUnit(1, dpi, unit), PixelsToMeasurementUnit(MaxSide, dpi, unit));
  Edit->SetValue(PixelsToMeasurementUnit(float(Pixels), dpi, unit));
  // Shown again in the unit's digits also when the number stayed the same.
  const QLocale locale;
  // Written again in the locale's format with pixels whole and other units at four decimals, then
  // trimmed by TrimNumberText.
  Edit->Edit()->setText(
      TrimNumberText(locale.toString(Edit->Value(), 'f', unit == TMeasurementUnit::Pixel ? 0 : 4),
                     locale.decimalPoint().at(0)));
}

// The field is the value the dialog uses; the edit only shows it.
void TNewDocumentForm::SetWidthPixels(int32_t Value) {
  FWidthPixels = Value;
  ShowSize(FWidthEdit, Value);
}

void TNewDocumentForm::SetHeightPixels(int32_t Value) {
  FHeightPixels = Value;
  ShowSize(FHeightEdit, Value);
}

// Only the edit is guarded here; the pixel counts are kept and shown again at the new dpi, so
// their length in inches or centimetres changes.
void TNewDocumentForm::SetResolution(int32_t Value) {
  {
    const TUpdateGuard guard(FUpdateCount);
    FResolutionEdit->SetValue(Value);
  }
  ShowSize(FWidthEdit, FWidthPixels);
  ShowSize(FHeightEdit, FHeightPixels);
}

// Both unit boxes always show the same unit, and both sizes are shown again in it.
void TNewDocumentForm::SetUnit(TMeasurementUnit Unit) {
  const TUpdateGuard guard(FUpdateCount);
  FWidthUnitComboBox->setCurrentIndex(MeasurementUnitToIndex(Unit));
  FHeightUnitComboBox->setCurrentIndex(MeasurementUnitToIndex(Unit));
  ShowSize(FWidthEdit, FWidthPixels);
  ShowSize(FHeightEdit, FHeightPixels);
}

void TNewDocumentForm::SetContent(TPresetContent Value) {
  const TUpdateGuard guard(FUpdateCount);
  FContentComboBox->setCurrentIndex(Value == TPresetContent::Transparency ? 1 : 0);
  // The colour panel is shown only for a coloured background.
  FColorPanel->setVisible(Value == TPresetContent::Color);
}

// The colour is always stored opaque.
void TNewDocumentForm::SetColor(const TColorRGB8& Value) { FColorPanel->SetValue(OpaqueColor(Value)); }

void TNewDocumentForm::UpdateInformation() {
  const TUpdateGuard guard(FUpdateCount);
  // Three bytes per pixel for 8 bits per channel, six for 16, counted in 64 bits against overflow;
  // 1920 by 1080 at 8 bits gives 6,220,800 bytes.
  const int64_t bytes = int64_t(FWidthPixels) * FHeightPixels * (PresetMode() == TPresetMode::RGB8 ? 3 : 6);
  FGroupBox1->SetCaption(QString::fromStdString(
      FormatTranslated(_(ImageSizeText), ImageSizeText, FormatFileSize(bytes, FLocalization))));
  // A square size counts as portrait.
  const bool landscape = FWidthPixels > FHeightPixels;
  FLandscapeBtn->setChecked(landscape);
  FPortraitBtn->setChecked(!landscape);
}

// IndexOf gives -1 for no match, which selects item 0, "Custom". The guard keeps the selection
// from applying the preset again.
void TNewDocumentForm::SelectMatchingPreset() {
  const int32_t index = FPresets ? FPresets->IndexOf(CurrentValues()) : -1;
  {
    const TUpdateGuard guard(FUpdateCount);
    FPresetComboBox->setCurrentIndex(index + 1);
  }
  UpdatePresetButtons();
}

// The caption is left empty; only the size, dpi, content, colour and mode are filled in for
// matching.
TSizePreset TNewDocumentForm::CurrentValues() const {
  TSizePreset preset;
  preset.Caption.clear();
  preset.Width = FWidthPixels;
  preset.Height = FHeightPixels;
  preset.Dpi = Resolution();
  preset.Content = Content();
  preset.ContentValue = Color();
  preset.Mode = PresetMode();
  return preset;
}

// Delete is enabled only for a preset flagged Custom, Save only while "Custom" is shown.
void TNewDocumentForm::UpdatePresetButtons() {
  const int32_t index = PresetIndex();
  bool custom = false;
  if (index >= 0 && FPresets && index < FPresets->PresetCount())
    custom = FPresets->GetPreset(index).Flags.Contains(TPresetFlag::Custom);
  FDeleteBtn->setEnabled(index >= 0 && custom);
  FSaveBtn->setEnabled(index < 0);
}

// Choosing "Custom" applies nothing and keeps the current values.
void TNewDocumentForm::PresetComboBoxChange() {
  if (FUpdateCount != 0) return;
  if (PresetIndex() >= 0) ApplyPreset(PresetIndex());
  UpdatePresetButtons();
}

// The shown value is converted back to pixels at the current dpi and clamped to 1..MaxSide; the
// edit itself is not rewritten.
void TNewDocumentForm::WidthEditChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  FWidthPixels = std::clamp(MeasurementUnitToPixels(Unit(), float(FWidthEdit->Value()), float(Resolution())), 1, MaxSide);
  UpdateInformation();
  SelectMatchingPreset();
}

void TNewDocumentForm::HeightEditChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  FHeightPixels =
      std::clamp(MeasurementUnitToPixels(Unit(), float(FHeightEdit->Value()), float(Resolution())), 1, MaxSide);
  UpdateInformation();
  SelectMatchingPreset();
}

// Shows both sizes again at the new dpi; the pixel counts stay.
void TNewDocumentForm::ResolutionEditChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  SetResolution(Resolution());
  UpdateInformation();
  SelectMatchingPreset();
}

// A change in either box sets both. No preset matching follows, as no value changed.
void TNewDocumentForm::UnitComboBoxChange(TQDLComboBox* Sender) {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  SetUnit(IndexToMeasurementUnit(Sender->currentIndex()));
  UpdateInformation();
}

void TNewDocumentForm::ModeComboBoxChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  UpdateInformation();
  SelectMatchingPreset();
}

void TNewDocumentForm::ContentComboBoxChange() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  FColorPanel->setVisible(Content() == TPresetContent::Color);
  UpdateInformation();
  SelectMatchingPreset();
}

// Swaps the two pixel counts and shows each in the other edit.
void TNewDocumentForm::SwapSize() {
  const int32_t width = FWidthPixels;
  SetWidthPixels(FHeightPixels);
  SetHeightPixels(width);
}

// Swaps only when the size is not already wider than high; a square is swapped, which changes no
// number.
void TNewDocumentForm::LandscapeBtnClick() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  if (!(FWidthPixels > FHeightPixels)) SwapSize();
  UpdateInformation();
  SelectMatchingPreset();
}

// Swaps only when the size is wider than high.
void TNewDocumentForm::PortraitBtnClick() {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  if (FWidthPixels > FHeightPixels) SwapSize();
  UpdateInformation();
  SelectMatchingPreset();
}

void TNewDocumentForm::ColorPanelClick() {
  if (!FColorDialog) return;
  TColorRGB8 color = Color();
  // A cancelled colour dialog leaves the colour as it was.
  if (!FColorDialog->Show(_("Select color:"), color)) return;
  SetColor(color);
  SelectMatchingPreset();
}

std::string TNewDocumentForm::UnitName(TMeasurementUnit Unit) const { return _(GetMeasurementUnitName(Unit)); }

void TNewDocumentForm::SaveBtnClick() {
  try {
    // The suggested name is the width, the translated "x", the height and the pixel unit's name.
    std::string name = Format("%d%s%d %s", FWidthPixels, _("x").c_str(), FHeightPixels, UnitName(TMeasurementUnit::Pixel).c_str());
    if (!FDialogs || !FPresets) return;
    if (!FDialogs->InputQuery(_("Save preset"), _("Name:"), name)) return;
    // The name is checked for duplicates in its valid-file-name form, the form in which it is
    // stored.
    name = MakeValidFileName(name);
    if (FPresets->IndexOf(name) >= 0) {
      FDialogs->MessageBox(_(ExistsText), TQDLMsgDlgType::Warning, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
      return;
    }
    TSizePreset preset = CurrentValues();
    preset.Caption = name;
    // The current unit is saved with the preset, so applying it later restores that unit.
    preset.Format = TPresetFormat(int(Unit()));
    preset.DynamicValue = TPresetDynamicValue::None;
    preset.Flags = TPresetFlags{TPresetFlag::Custom};
    // The returned index is the new preset's place; its item in the box is one further on because
    // of "Custom".
    const int32_t index = FPresets->AddPreset(preset);
    {
      const TUpdateGuard guard(FUpdateCount);
      FillPresets();
      FPresetComboBox->setCurrentIndex(index + 1);
    }
    UpdatePresetButtons();
  } catch (const std::exception&) {
    if (FErrorHandler) FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
  }
}

// After a confirmed deletion the item before the deleted preset is selected: deleting preset 3
// (item 4) selects item 3, preset 2, and deleting preset 0 selects "Custom".
void TNewDocumentForm::DeleteBtnClick() {
  try {
    const int32_t index = PresetIndex();
    if (!FDialogs || !FPresets || index < 0) return;
    const TSizePreset preset = FPresets->GetPreset(index);
    const std::string question =
        FormatTranslated(_(DeleteText), DeleteText, TFormHelper::TranslatePreset(preset.Caption));
    if (FDialogs->MessageBox(question, TQDLMsgDlgType::Confirmation,
                             TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) != mrYes)
      return;
    FPresets->DeletePreset(index);
    {
      const TUpdateGuard guard(FUpdateCount);
      // The refill runs guarded, so clearing and adding items does not apply any preset.
      FillPresets();
    }
    // Not guarded: the change handler applies the preset before the deleted one.
    const int before = std::max(-1, index - 1) + 1;
    // setCurrentIndex emits no change for the item already current, so in that case the handler is
    // called directly.
    if (FPresetComboBox->currentIndex() == before)
      PresetComboBoxChange();
    else
      FPresetComboBox->setCurrentIndex(before);
    UpdatePresetButtons();
  } catch (const std::exception&) {
    if (FErrorHandler) FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
  }
}

}  // namespace velvorin
