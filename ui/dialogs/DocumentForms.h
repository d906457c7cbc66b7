/*
 * Declares five TCommandDialogForm subclasses. Each lists the services it is built with through
 * TInject, overrides GetParameter to produce its command's parameter, and exposes its controls
 * through getters. Forward declarations keep the control classes' headers out of this header.
 */
#pragma once
// The small dialogs of the document commands: duplicate the document, rotate the
// canvas by an angle, deskew, the impasto lighting and a new guide.
#include "platform/Container.h"
#include "services/MeasurementUnit.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "ui/dialogs/DialogForm.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TQDLCheckBox;
class TQDLComboBox;
class TQDLComboTrackBar;
class TQDLEdit;
class TQDLLabel;
class TQDLLightSourceEdit;
class TQDLRadioButton;
class TQDLTrackBarEdit;
class TDocumentData;

class TDuplicateDocumentForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  // Reads the active document's file name and layer count once, here.
  TDuplicateDocumentForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  // The file name without its extension, followed by " Copy" through a translated format; used
  // when the typed name comes out empty.
  std::string DefaultName() const;
  TQDLLabel* OriginalNameLabel() const { return FOriginalNameLabel; }
  TQDLEdit* NewNameEdit() const { return FNewNameEdit; }
  TQDLCheckBox* FlattenLayerBox() const { return FFlattenLayerBox; }

 private:
  // Empty when the form was built without an active document.
  std::string FDocumentName;
  TQDLLabel* FOriginalNameLabel;
  TQDLEdit* FNewNameEdit;
  TQDLCheckBox* FFlattenLayerBox;
};

class TRotateDocumentForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization>;
  explicit TRotateDocumentForm(std::shared_ptr<ILocalization> Localization);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  // Clockwise positive, whole degrees.
  int16_t SignedAngle() const;
  TQDLComboTrackBar* AngleEdit() const { return FAngleEdit; }
  TQDLRadioButton* CWBtn() const { return FCWBtn; }
  TQDLRadioButton* CCWBtn() const { return FCCWBtn; }

 protected:
  // Rejects angles that round to no turn or a whole turn, so no command runs for them.
  void done(int Result) override;

 private:
  TQDLComboTrackBar* FAngleEdit;
  TQDLRadioButton* FCWBtn;
  TQDLRadioButton* FCCWBtn;
};

class TDeskewDocumentForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization>;
  explicit TDeskewDocumentForm(std::shared_ptr<ILocalization> Localization);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  // Enables the threshold label and edit only while automatic threshold is unchecked.
  void AutoThresholdBoxChange();
  TQDLTrackBarEdit* MaxAngleEdit() const { return FMaxAngleEdit; }
  TQDLCheckBox* AutoThresholdBox() const { return FAutoThresholdBox; }
  TQDLTrackBarEdit* ThresholdEdit() const { return FThresholdEdit; }

 private:
  TQDLTrackBarEdit* FMaxAngleEdit;
  TQDLCheckBox* FAutoThresholdBox;
  // The threshold label, kept so it can be greyed out together with its edit.
  QWidget* FThresholdText;
  TQDLTrackBarEdit* FThresholdEdit;
};

// The impasto lighting as the document has it; the dialog changes nothing until its
// command runs, and Reset shows the values it opened with again.
class TImpastoPropertiesForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  TImpastoPropertiesForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  void ResetBtnClick();
  TQDLLightSourceEdit* LightSourceEdit() const { return FLightSourceEdit; }
  TQDLTrackBarEdit* AmountEdit() const { return FAmountEdit; }
  TQDLTrackBarEdit* ExposureEdit() const { return FExposureEdit; }
  TQDLTrackBarEdit* ShineEdit() const { return FShineEdit; }
  TQDLCheckBox* EnableImpastoBox() const { return FEnableImpastoBox; }

 private:
  void ShowValues();

  TDocumentData* FDocumentData = nullptr;
  // Defaults shown when there is no active document; otherwise they hold the document's values as
  // they were when the form opened.
  float FOriginalLightPosX = -0.5f, FOriginalLightPosY = -0.5f;
  float FOriginalHighlight = 5.0f, FOriginalDiffuse = 0.5f, FOriginalSpecular = 0.5f;
  bool FOriginalVisible = true;
  // When false, the enable check box is disabled.
  bool FHasImpasto = false;
  TQDLLightSourceEdit* FLightSourceEdit;
  TQDLTrackBarEdit* FAmountEdit;
  TQDLTrackBarEdit* FExposureEdit;
  TQDLTrackBarEdit* FShineEdit;
  TQDLCheckBox* FEnableImpastoBox;
};

class TAddGuideForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments, IPreferences>;
  TAddGuideForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                std::shared_ptr<IPreferences> Preferences);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  void PosEditChange();
  void PosUnitBoxChange();
  // The guide position in pixels, never negative once it has been edited.
  int32_t Position() const { return FValue; }
  TQDLRadioButton* HorizontalBtn() const { return FHorizontalBtn; }
  TQDLRadioButton* VerticalBtn() const { return FVerticalBtn; }
  TQDLComboTrackBar* PosEdit() const { return FPosEdit; }
  TQDLComboBox* PosUnitBox() const { return FPosUnitBox; }

 private:
  void ShowValue();

  // Used for unit conversion when no active document supplies a resolution.
  int32_t FDocumentDpi = 72;
  int32_t FValue = 0;
  TQDLRadioButton* FHorizontalBtn;
  TQDLRadioButton* FVerticalBtn;
  TQDLComboTrackBar* FPosEdit;
  TQDLComboBox* FPosUnitBox;
};

}  // namespace velvorin
