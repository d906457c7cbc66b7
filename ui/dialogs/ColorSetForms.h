#pragma once
// The small option windows of the colour set and the palettes layouts: how the colour
// set is sorted, and which of the user's palettes layouts is deleted.
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "platform/GUID.h"
#include "presets/interfaces/ColorSetLibrary.h"
#include "presets/interfaces/PalettesLayoutLibrary.h"
#include "services/interfaces/Localization.h"
#include "ui/dialogs/DialogForm.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

class TQDLCheckBox;
class TQDLComboBox;
class TQDLRadioButton;
class TQDLTrackBarEdit;

class TSortColorSetForm : public TDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 322, ClientHeight = 126;
  explicit TSortColorSetForm(std::shared_ptr<ILocalization> Localization, QWidget* Parent = nullptr);

  TColorSetSortOrder Order() const;
  // Hue and Saturation check their buttons; any other value checks Luminance.
  void SetOrder(TColorSetSortOrder Value);
  bool Dsc() const;
  void SetDsc(bool Value);

 private:
  TQDLRadioButton* FHueBtn;
  TQDLRadioButton* FSaturationBtn;
  TQDLRadioButton* FLuminanceBtn;
  TQDLCheckBox* FDscBox;
};

// Opens the sort window for the colour set palette.
class TSortColorSetDialog : public ISortColorSetDialog {
 public:
  using TInject = velvorin::TInject<ILocalization>;
  explicit TSortColorSetDialog(std::shared_ptr<ILocalization> Localization) : FLocalization(std::move(Localization)) {}
  bool Show(TColorSetSortOrder& Order, bool& Dsc) override;

 private:
  std::shared_ptr<ILocalization> FLocalization;
};

// How a new colour set is taken from the active document: the tolerance that merges
// near colours, whether all visible layers count and whether the set is replaced.
class TCaptureColorSetForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 358, ClientHeight = 90;
  using TInject = velvorin::TInject<ILocalization>;
  explicit TCaptureColorSetForm(std::shared_ptr<ILocalization> Localization);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  TQDLTrackBarEdit* ToleranceEdit() const { return FToleranceEdit; }
  TQDLCheckBox* AllLayersBox() const { return FAllLayersBox; }
  TQDLCheckBox* ReplaceBox() const { return FReplaceBox; }

 private:
  TQDLTrackBarEdit* FToleranceEdit;
  TQDLCheckBox* FAllLayersBox;
  TQDLCheckBox* FReplaceBox;
};

class TDeletePalettesLayoutForm : public TDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 382, ClientHeight = 63;
  TDeletePalettesLayoutForm(std::shared_ptr<ILocalization> Localization,
                            std::shared_ptr<IPalettesLayoutLibrary> Library, QWidget* Parent = nullptr);

  // The id of the selected layout.
  TGUID Preset() const;
  TQDLComboBox* PresetBox() const { return FPresetBox; }

 private:
  TQDLComboBox* FPresetBox;
  std::vector<TGUID> FMapping;
};

// Whether the library holds a layout the user may delete.
bool HasDeletablePalettesLayout(IPalettesLayoutLibrary& Library);

}  // namespace velvorin
