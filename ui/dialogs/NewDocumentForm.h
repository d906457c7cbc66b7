#pragma once
// The new-document dialog: name, size in pixels shown in the user's unit, resolution,
// colour depth and background, size presets the user can add and delete, and the
// last confirmed values remembered between runs through the session.
#include <memory>
#include <string>

#include "platform/Container.h"
#include "presets/interfaces/DocumentSizePresets.h"
#include "services/MeasurementUnit.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/SessionStore.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "tessel/ColorTypes.h"
#include "ui/dialogs/DialogForm.h"

namespace velvorin {

class TQDLColorPanel;
class TQDLComboBox;
class TQDLComboTrackBar;
class TQDLEdit;
class TQDLGroupBox;
class TQDLLabel;
class TQDLSpeedButton;

// The values the last confirmed dialog left, valid once width, height and resolution
// are all above 0. One set for the process: they outlive the dialog.
struct TNewDocumentSessionValues {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Dpi = 0;
  TPresetContent Content = TPresetContent::Color;
  TColorRGB8 Color{255, 255, 255};
  TPresetMode Mode = TPresetMode::RGB16;

  bool Valid() const { return Width > 0 && Height > 0 && Dpi > 0; }
  static TNewDocumentSessionValues& Current();
};

// Keeps the remembered values in the session's Windows section.
class TNewDocumentFormSession : public ISessionEntry {
 public:
  TSessionSection GetSection() override { return TSessionSection::Windows; }
  bool LoadValues(const TSessionValues* Values) override;
  bool SaveValues(TSessionValues* Values) override;
};

class TNewDocumentForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 461, ClientHeight = 283;
  static constexpr int MaxSide = 25000;

  using TInject = velvorin::TInject<ILocalization, IDocumentSizePresets, IErrorHandler, IDialogs, IPreferences,
                                    IColorDialog>;
  TNewDocumentForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocumentSizePresets> Presets,
                   std::shared_ptr<IErrorHandler> ErrorHandler, std::shared_ptr<IDialogs> Dialogs,
                   std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IColorDialog> ColorDialog,
                   QWidget* Parent = nullptr);
  ~TNewDocumentForm() override;

  std::unique_ptr<TCommandParameter> GetParameter() override;

  int32_t WidthPixels() const { return FWidthPixels; }
  int32_t HeightPixels() const { return FHeightPixels; }
  int32_t Resolution() const;
  TMeasurementUnit Unit() const;
  TPresetContent Content() const;
  TColorRGB8 Color() const;
  TPresetMode PresetMode() const;
  // -1 for "Custom".
  int32_t PresetIndex() const;
  std::string DefaultName() const;

  // The handlers, public so tests drive them as the controls do.
  void PresetComboBoxChange();
  void WidthEditChange();
  void HeightEditChange();
  void ResolutionEditChange();
  void UnitComboBoxChange(TQDLComboBox* Sender);
  void ModeComboBoxChange();
  void ContentComboBoxChange();
  void LandscapeBtnClick();
  void PortraitBtnClick();
  void ColorPanelClick();
  void SaveBtnClick();
  void DeleteBtnClick();

  TQDLEdit* NameEdit() const { return FNameEdit; }
  TQDLComboBox* PresetComboBox() const { return FPresetComboBox; }
  TQDLComboTrackBar* WidthEdit() const { return FWidthEdit; }
  TQDLComboTrackBar* HeightEdit() const { return FHeightEdit; }
  TQDLComboTrackBar* ResolutionEdit() const { return FResolutionEdit; }
  TQDLComboBox* WidthUnitComboBox() const { return FWidthUnitComboBox; }
  TQDLComboBox* HeightUnitComboBox() const { return FHeightUnitComboBox; }
  TQDLComboBox* ModeComboBox() const { return FModeComboBox; }
  TQDLComboBox* ContentComboBox() const { return FContentComboBox; }
  TQDLColorPanel* ColorPanel() const { return FColorPanel; }
  TQDLSpeedButton* LandscapeBtn() const { return FLandscapeBtn; }
  TQDLSpeedButton* PortraitBtn() const { return FPortraitBtn; }
  TQDLButton* SaveBtn() const { return FSaveBtn; }
  TQDLButton* DeleteBtn() const { return FDeleteBtn; }
  TQDLGroupBox* SizeGroupBox() const { return FGroupBox1; }

 private:
  // The last confirmed values when there are any, else the first preset, and the
  // default name.
  void ShowStartValues();
  void FillPresets();
  void ApplyPreset(int32_t Index);
  void LoadSessionValues();
  void SetWidthPixels(int32_t Value);
  void SetHeightPixels(int32_t Value);
  void SetResolution(int32_t Value);
  void ShowSize(TQDLComboTrackBar* Edit, int32_t Pixels);
  void SetUnit(TMeasurementUnit Unit);
  void SetContent(TPresetContent Value);
  void SetColor(const TColorRGB8& Value);
  void SwapSize();
  void UpdateInformation();
  void SelectMatchingPreset();
  // A preset of the dialog's size, resolution, background and mode, nothing else.
  TSizePreset CurrentValues() const;
  void UpdatePresetButtons();
  std::string UnitName(TMeasurementUnit Unit) const;

  std::shared_ptr<IDocumentSizePresets> FPresets;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<IColorDialog> FColorDialog;
  int32_t FWidthPixels = 300;
  int32_t FHeightPixels = 300;

  TQDLEdit* FNameEdit;
  TQDLGroupBox* FGroupBox1;
  TQDLComboBox* FPresetComboBox;
  TQDLComboTrackBar* FWidthEdit;
  TQDLComboBox* FWidthUnitComboBox;
  TQDLSpeedButton* FLandscapeBtn;
  TQDLSpeedButton* FPortraitBtn;
  TQDLComboTrackBar* FHeightEdit;
  TQDLComboBox* FHeightUnitComboBox;
  TQDLComboTrackBar* FResolutionEdit;
  TQDLComboBox* FModeComboBox;
  TQDLComboBox* FContentComboBox;
  TQDLColorPanel* FColorPanel;
  TQDLButton* FSaveBtn;
  TQDLButton* FDeleteBtn;
};

}  // namespace velvorin
