/*
 * Three small dialogs and one helper for colour sets and palettes layouts. The sort form offers
 * three exclusive radio buttons and a descending check box; TSortColorSetDialog shows it modally
 * on the main thread and copies the choice back. The capture form collects a tolerance and two
 * flags into one command parameter. The delete form lists only the writable layouts of a library
 * and maps the combo index back to a layout id through FMapping. FMapping is filled in the same
 * order as the combo items.
 */
#include "ui/dialogs/ColorSetForms.h"

#include <QButtonGroup>
#include <algorithm>

#include "commands/CaptureCommands.h"

#include "services/interfaces/Localization.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/mainwindow/forms/ProgramForms.h"

namespace velvorin {

using namespace DialogMetrics;

// --- Sort colour set ---

TSortColorSetForm::TSortColorSetForm(std::shared_ptr<ILocalization> Localization, QWidget* Parent)
    : TDialogForm("SortColorSetForm", "Sort Color Set", ClientWidth, ClientHeight, std::move(Localization), Parent) {
  // The width leaves room for the button column on the right.
  const int width = ButtonLeft(ClientWidth) - 2 * Margin;
  // Height 84 fits three 20-pixel radio rows starting 20 pixels down.
  auto* group = Place(new TQDLGroupBox(QStringLiteral("Sort by"), this), "GroupBox", Margin, Margin, width, 84);
  // The button group makes the three radio buttons exclusive.
  auto* order = new QButtonGroup(this);
  const auto radio = [&](const char* Name, const char* Text, int Row) {
    auto* button = new TQDLRadioButton(QString::fromUtf8(Text), group);
    button->setObjectName(QString::fromLatin1(Name));
    // Rows are 20 pixels apart; for example, row 2 sits at y = 60 inside the group.
    button->setGeometry(12, 20 + Row * 20, width - 24, 20);
    order->addButton(button);
    return button;
  };
  FHueBtn = radio("HueBtn", "Hue", 0);
  FSaturationBtn = radio("SaturationBtn", "Saturation", 1);
  FLuminanceBtn = radio("LuminanceBtn", "Luminance", 2);
  // The check box sits 6 pixels under the group.
  FDscBox = Place(new TQDLCheckBox(QStringLiteral("Sort descending"), this), "DscBox", Margin + 12,
                  Margin + 84 + 6, width - 12);
  // The form opens on hue, descending.
  FHueBtn->setChecked(true);
  FDscBox->setChecked(true);
  FinishSetup();
}

// Falls through to luminance when neither of the first two is checked.
TColorSetSortOrder TSortColorSetForm::Order() const {
  if (FHueBtn->isChecked()) return TColorSetSortOrder::Hue;
  if (FSaturationBtn->isChecked()) return TColorSetSortOrder::Saturation;
  return TColorSetSortOrder::Luminance;
}

void TSortColorSetForm::SetOrder(TColorSetSortOrder Value) {
  if (Value == TColorSetSortOrder::Hue)
    FHueBtn->setChecked(true);
  else if (Value == TColorSetSortOrder::Saturation)
    FSaturationBtn->setChecked(true);
  else
    FLuminanceBtn->setChecked(true);
}

bool TSortColorSetForm::Dsc() const { return FDscBox->isChecked(); }
void TSortColorSetForm::SetDsc(bool Value) { FDscBox->setChecked(Value); }

// The form starts from its own defaults, not from Order and Dsc. Both are written back whatever
// the result, so callers go by the returned value.
bool TSortColorSetDialog::Show(TColorSetSortOrder& Order, bool& Dsc) {
  bool confirmed = false;
  RunOnMainThread([&] {
    TSortColorSetForm form(FLocalization, MainFormWidget());
    confirmed = form.ShowModal();
    Order = form.Order();
    Dsc = form.Dsc();
  });
  return confirmed;
}

// --- Capture colour set ---

TCaptureColorSetForm::TCaptureColorSetForm(std::shared_ptr<ILocalization> Localization)
    : TCommandDialogForm("CaptureColorSetForm", "Capture Color Set", ClientWidth, ClientHeight,
                         std::move(Localization)) {
  QWidget* label = AddLabel("Label1", "Tolerance:", Margin, Margin);
  FToleranceEdit = Place(new TQDLTrackBarEdit(this), "ToleranceEdit", 80, Margin, 150);
  FToleranceEdit->SetMinValue(0);
  FToleranceEdit->SetMaxValue(100);
  FToleranceEdit->SetValue(50);
  FToleranceEdit->SetEditWidth(30);
  // x 0 is only provisional; PlaceRightOf sets the real place once the edit has been arranged.
  QWidget* percent = AddLabel("Label2", "%", 0, Margin);
  FAllLayersBox = Place(new TQDLCheckBox(QStringLiteral("Capture all layers"), this), "AllLayersBox", 80,
                        Margin + RowSpacing, 180);
  FReplaceBox = Place(new TQDLCheckBox(QStringLiteral("Replace current color set"), this), "ReplaceBox", 80,
                      Margin + 2 * RowSpacing, 180);
  FAllLayersBox->setChecked(true);
  FReplaceBox->setChecked(true);
  FinishSetup();
  // Runs after FinishSetup so that the arrangement works on the translated label texts.
  ArrangeControlsEx({label}, {FToleranceEdit}, int(TArrangeOption::NoMoveLeft));
  PlaceRightOf(FToleranceEdit, percent);
}

// The tolerance is clamped to 0..100 before narrowing to uint8_t, so 300 becomes 100 instead of
// wrapping.
std::unique_ptr<TCommandParameter> TCaptureColorSetForm::GetParameter() {
  return std::make_unique<TCaptureColorSetCommandParameter>(uint8_t(std::clamp(FToleranceEdit->Value(), 0, 100)),
                                                            FAllLayersBox->isChecked(), FReplaceBox->isChecked());
}

// --- Delete palettes layout ---

bool HasDeletablePalettesLayout(IPalettesLayoutLibrary& Library) {
  // Returns on the first non-null writable item; an empty library gives false.
  for (const auto& item : Library.Items())
    if (item && !item->IsReadOnly()) return true;
  return false;
}

TDeletePalettesLayoutForm::TDeletePalettesLayoutForm(std::shared_ptr<ILocalization> Localization,
                                                     std::shared_ptr<IPalettesLayoutLibrary> Library, QWidget* Parent)
    : TDialogForm("DeletePalettesLayoutForm", "Delete Palettes Layout", ClientWidth, ClientHeight,
                  std::move(Localization), Parent) {
  QWidget* label = AddLabel("Label1", "Layout:", Margin, Margin + 10);
  FPresetBox = Place(new TQDLComboBox(this), "PresetBox", 60, Margin + 10, ButtonLeft(ClientWidth) - 60 - 2 * Margin);
  FinishSetup();
  // The guard keeps change handlers quiet while the combo is filled.
  const TUpdateGuard guard(FUpdateCount);
  if (Library)
    for (const auto& item : Library->Items()) {
      // Null and read-only items are skipped, the same rule HasDeletablePalettesLayout uses, so
      // FMapping stays index-aligned with the combo.
      if (!item || item->IsReadOnly()) continue;
      FMapping.push_back(item->Id());
      // Names are translated as presets when localization exists; otherwise the raw name is shown.
      const std::string name = FLocalization ? FLocalization->TranslatePreset(item->GetName()) : item->GetName();
      FPresetBox->addItem(QString::fromStdString(name));
    }
  // An empty list leaves no selection (index -1), and Preset then returns an empty TGUID.
  FPresetBox->setCurrentIndex(FMapping.empty() ? -1 : 0);
  ArrangeControlsEx({label}, {FPresetBox}, int(TArrangeOption::NoMoveLeft));
}

// Any index outside FMapping, including -1, gives a default TGUID.
TGUID TDeletePalettesLayoutForm::Preset() const {
  const int index = FPresetBox->currentIndex();
  return index >= 0 && size_t(index) < FMapping.size() ? FMapping[size_t(index)] : TGUID{};
}

}  // namespace velvorin
