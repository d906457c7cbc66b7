#pragma once
// The dialogs of the layer commands: properties of a layer or a group, a new pixel
// layer, a new group, a layer from the background, locking the layers of a group and
// filling a layer with a colour.
#include "platform/Container.h"
#include "platform/GUID.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/PresetPreview.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "ui/dialogs/DialogForm.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

class IColors;
class TPixelLayer;
class TQDLCheckBox;
class TQDLComboBox;
class TQDLGroupBox;
class TQDLComboTrackBar;
class TQDLEdit;
class TQDLLabel;
class TQDLTrackBarEdit;
struct TLayerColor;
enum class TTesselBlendMode : uint8_t;

// The blend-mode box: its items in order and the engine modes behind them. A mode
// without an item selects nothing (-1), which reads back as Blend; "Linear burn"
// stands for the engine's Substractive mode.
const std::vector<const char*>& BlendBoxItems();
int BlendBoxIndex(TTesselBlendMode Mode);
TTesselBlendMode BlendBoxMode(int Index);
// The colour box: ten tags and "Custom" for a colour that is none of them.
const std::vector<const char*>& ColorBoxItems();
int ColorBoxIndex(const TLayerColor& Color);
TLayerColor ColorBoxColor(int Index);

class TLayerPropertiesForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments, IPreferences>;
  TLayerPropertiesForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                       std::shared_ptr<IPreferences> Preferences);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  TQDLEdit* NameEdit() const { return FNameEdit; }
  TQDLComboBox* BlendBox() const { return FBlendBox; }
  TQDLComboBox* ColorBox() const { return FColorBox; }
  TQDLTrackBarEdit* OpacityEdit() const { return FOpacityEdit; }
  TQDLComboTrackBar* XPosEdit() const { return FXPosEdit; }
  TQDLComboTrackBar* YPosEdit() const { return FYPosEdit; }
  TPoint Position() const { return FLayerPosition; }

 private:
  // The active layer's size, place, name, blending and colour, in the user's unit.
  void ShowLayer(const std::shared_ptr<IPreferences>& Preferences, QLabel& WidthLabel, QLabel& HeightLabel);
  void ShowPosition();
  void PosEditChange();

  TPixelLayer* FLayer = nullptr;
  int32_t FDocumentDpi = 72;
  TPoint FLayerPosition{};
  TQDLComboTrackBar* FXPosEdit;
  TQDLComboTrackBar* FYPosEdit;
  TQDLComboBox* FXPosUnitBox;
  TQDLComboBox* FYPosUnitBox;
  TQDLEdit* FNameEdit;
  TQDLComboBox* FBlendBox;
  TQDLTrackBarEdit* FOpacityEdit;
  TQDLComboBox* FColorBox;
};

class TLayerGroupPropertiesForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  TLayerGroupPropertiesForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  TQDLEdit* NameEdit() const { return FNameEdit; }
  TQDLComboBox* ColorBox() const { return FColorBox; }

 private:
  TPixelLayer* FLayer = nullptr;
  TQDLEdit* FNameEdit;
  TQDLComboBox* FColorBox;
};

// The new pixel layer, new group and layer-from-background dialogs.
class TNewLayerForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  enum class TKind { Pixel, Group, FromBackground };
  TNewLayerForm(TKind Kind, std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  TQDLEdit* NameEdit() const { return FNameEdit; }
  TQDLComboBox* BlendBox() const { return FBlendBox; }
  TQDLComboBox* ColorBox() const { return FColorBox; }
  TQDLComboTrackBar* OpacityEdit() const { return FOpacityEdit; }

 private:
  TKind FKind;
  std::shared_ptr<IDocument> FDocument;
  TQDLEdit* FNameEdit;
  TQDLComboBox* FBlendBox = nullptr;
  TQDLComboBox* FColorBox;
  TQDLComboTrackBar* FOpacityEdit = nullptr;
};

class TNewPixelLayerForm : public TNewLayerForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  TNewPixelLayerForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents)
      : TNewLayerForm(TKind::Pixel, std::move(Localization), std::move(Documents)) {}
};
class TNewGroupLayerForm : public TNewLayerForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  TNewGroupLayerForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents)
      : TNewLayerForm(TKind::Group, std::move(Localization), std::move(Documents)) {}
};
class TBackgroundToLayerForm : public TNewLayerForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  TBackgroundToLayerForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents)
      : TNewLayerForm(TKind::FromBackground, std::move(Localization), std::move(Documents)) {}
};

// Duplicates the active layer into this document, another open one or a new one.
class TDuplicateLayerForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  TDuplicateLayerForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  void TargetDocumentBoxChange();
  TQDLEdit* NewNameEdit() const { return FNewNameEdit; }
  TQDLComboBox* TargetDocumentBox() const { return FTargetDocumentBox; }
  TQDLEdit* TargetNameEdit() const { return FTargetNameEdit; }

 private:
  std::string CopyName() const;
  std::string UntitledName() const;

  TPixelLayer* FLayer = nullptr;
  // -2 the active document, the identifiers of the others, -1 a new one.
  std::vector<int32_t> FTargetDocuments;
  QWidget* FLabel2;
  QWidget* FLabel4;
  TQDLEdit* FNewNameEdit;
  TQDLComboBox* FTargetDocumentBox;
  TQDLEdit* FTargetNameEdit;
};

class TLockGroupedLayerForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  TLockGroupedLayerForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  TQDLCheckBox* PositionBox() const { return FPositionBox; }
  TQDLCheckBox* TransparencyBox() const { return FTransparencyBox; }
  TQDLCheckBox* AllBox() const { return FAllBox; }

 private:
  std::shared_ptr<IDocuments> FDocuments;
  TQDLCheckBox* FPositionBox;
  TQDLCheckBox* FTransparencyBox;
  TQDLCheckBox* FAllBox;
  std::vector<QWidget*> FPartRow;
};

// Fills the active layer with one of five colours (the gradient fill is offered by
// the gradient tools).
class TFillLayerForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientHeight = 190, ClientHeightGradient = 216;
  // The item of ContentsBox that fills with a gradient.
  static constexpr int GradientItem = 5;

  using TInject = velvorin::TInject<ILocalization, IDocuments, IColors, IGradientLibrary, IPresetPreview>;
  TFillLayerForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                 std::shared_ptr<IColors> Colors, std::shared_ptr<IGradientLibrary> Gradients,
                 std::shared_ptr<IPresetPreview> Previews);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  // Shows the gradient box and its room for "Gradient", hides them otherwise.
  void ContentsBoxChange();
  TQDLComboBox* ContentsBox() const { return FContentsBox; }
  // The gradients of the library, by name with a small picture; hidden unless chosen.
  TQDLComboBox* GradientBox() const { return FGradientBox; }
  TQDLTrackBarEdit* OpacityEdit() const { return FOpacityEdit; }
  TQDLCheckBox* PreserveOpacityBox() const { return FPreserveOpacityBox; }
  TQDLCheckBox* ImpastoBox() const { return FImpastoBox; }
  // The gradient the box shows; the empty GUID for none.
  TGUID Gradient() const;

 private:
  void FillGradientBox(IGradientLibrary& Gradients, IPresetPreview& Previews);

  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IColors> FColors;
  TQDLGroupBox* FContentsGroup;
  TQDLGroupBox* FBlendingGroup;
  TQDLComboBox* FContentsBox;
  TQDLComboBox* FGradientBox;
  std::vector<TGUID> FGradients;
  TQDLCheckBox* FImpastoBox;
  TQDLTrackBarEdit* FOpacityEdit;
  TQDLCheckBox* FPreserveOpacityBox;
};

}  // namespace velvorin
