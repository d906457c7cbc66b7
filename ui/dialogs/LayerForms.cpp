/*
 * Defines the layer dialogs: layer and group properties, new layer, group or layer from
 * background, duplicate, lock grouped layers, and fill. Each form creates its controls from a
 * constant TFormControl table through Build and fetches them by the names that table gives. It
 * then fills them from the active document and its active layer. On confirmation, GetParameter
 * turns the controls' state into a command parameter. While controls are filled programmatically,
 * TUpdateGuard raises FUpdateCount and the change handlers return early, so filling does not feed
 * back into itself. Shared box helpers map blend modes and layer colours to combo-box indices in
 * the same way for every form.
 */
#include "ui/dialogs/LayerForms.h"

#include <QComboBox>
#include <QLineEdit>
#include <cmath>

#include "commands/FillLayerCommand.h"
#include "commands/LayerContentCommands.h"
#include "commands/LayerPropertyCommands.h"
#include "commands/LayerStackCommands.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "document/Statistics.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "services/Common.h"
#include "services/MeasurementUnit.h"
#include "services/UnitConversion.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Edit.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/dialogs/ResizeDocumentForm.h"
#include "ui/dialogs/SizeForm.h"
#include "ui/palettes/layers/LayerTables.h"
#include "workspace/interfaces/Colors.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/PresetPreview.h"

namespace velvorin {

using namespace DialogMetrics;

namespace {

// A null document gives null data, so callers test only one pointer.
TDocumentData* DataOf(const std::shared_ptr<IDocument>& Document) { return Document ? Document->Data() : nullptr; }

// A preview picture (B, G, R, A rows) as an image.
QImage ImageOfSurface(const TBitmapSurface& Surface) {
  // Each row copies Width×4 bytes unchanged into an ARGB32 row; any row padding of the image is
  // left untouched.
  QImage image(Surface.Width, Surface.Height, QImage::Format_ARGB32);
  for (int32_t y = 0; y < Surface.Height; ++y)
    std::copy_n(Surface.Scanline(y), size_t(Surface.Width) * 4, image.scanLine(y));
  return image;
}

}  // namespace

// The boxes read the layers palette's tables; the dialogs' differences are kept here:
// an index without item reads as Blend, and a colour outside the tags is "Custom".
const std::vector<const char*>& BlendBoxItems() {
  // Built once on first call; its entries point into the strings held by LayerBlendModeNames.
  static const std::vector<const char*> items = [] {
    std::vector<const char*> texts;
    for (const std::string& name : LayerBlendModeNames()) texts.push_back(name.c_str());
    return texts;
  }();
  return items;
}

int BlendBoxIndex(TTesselBlendMode Mode) { return BlendModeToIndex(Mode); }

// QComboBox reports -1 when nothing is selected, and that reads as Blend instead of being passed
// on.
TTesselBlendMode BlendBoxMode(int Index) { return Index < 0 ? TTesselBlendMode::Blend : IndexToBlendMode(Index); }

const std::vector<const char*>& ColorBoxItems() {
  static const std::vector<const char*> items = [] {
    std::vector<const char*> texts;
    for (const std::string& name : LayerColorNames()) texts.push_back(name.c_str());
    // "Custom" goes after the tag names, at the index equal to their count.
    texts.push_back("Custom");
    return texts;
  }();
  return items;
}

int ColorBoxIndex(const TLayerColor& Color) {
  const int tag = LayerColorToIndex(Color);
  // With N tag names, a colour that matches no tag selects index N, the "Custom" entry.
  return tag >= 0 ? tag : int(LayerColorNames().size());
}

// The index is passed straight through, the "Custom" index included.
TLayerColor ColorBoxColor(int Index) { return IndexToLayerColor(Index); }

// --- Layer properties ---

namespace {

constexpr int PropertiesWidth = 400, PropertiesHeight = 301;
// Groups run from the left margin to the button column, less one margin on each side.
constexpr int PropertiesGroupWidth = ButtonLeft(PropertiesWidth) - 2 * Margin;
// The position group is tall enough for four rows: X, Y, Width and Height.
constexpr int PositionGroupHeight = GroupRowTop(4) - 4;
// The general group starts 7 pixels below the position group.
constexpr int GeneralGroupTop = Margin + PositionGroupHeight + 7;
// Wide controls end 10 pixels inside the group's right edge.
constexpr int WideControlWidth = PropertiesGroupWidth - ControlLeft - 10, BoxWidth = 160;

// The label's place in the given row of a group.
constexpr TFormPlace RowLabel(int Row) { return {LabelLeft, GroupRowTop(Row)}; }
// Left defaults to ControlLeft; the unit boxes pass UnitLeft to sit after the edits.
constexpr TFormPlace RowControl(int Row, int Width, int Left = ControlLeft) { return {Left, GroupRowTop(Row), Width}; }

using K = TFormControlKind;
// clang-format off
constexpr TFormControl LayerPropertiesControls[] = {
    {K::GroupBox, "PositionGroup", {Margin, Margin, PropertiesGroupWidth, PositionGroupHeight}, "Position"},
    {K::Label, "Label1", RowLabel(0), "X:", "PositionGroup"},
    {K::ComboTrackBar, "XPosEdit", RowControl(0, EditWidth), nullptr, "PositionGroup"},
    {K::ComboBox, "XPosUnitBox", RowControl(0, UnitWidth, UnitLeft), UnitBoxItems, "PositionGroup"},
    {K::Label, "Label2", RowLabel(1), "Y:", "PositionGroup"},
    {K::ComboTrackBar, "YPosEdit", RowControl(1, EditWidth), nullptr, "PositionGroup"},
    {K::ComboBox, "YPosUnitBox", RowControl(1, UnitWidth, UnitLeft), UnitBoxItems, "PositionGroup"},
    {K::Label, "Label3", RowLabel(2), "Width:", "PositionGroup"},
    {K::FixedLabel, "WidthLabel", RowControl(2, BoxWidth), nullptr, "PositionGroup"},
    {K::Label, "Label4", RowLabel(3), "Height:", "PositionGroup"},
    {K::FixedLabel, "HeightLabel", RowControl(3, BoxWidth), nullptr, "PositionGroup"},
    {K::GroupBox, "GeneralGroup",
     {Margin, GeneralGroupTop, PropertiesGroupWidth, PropertiesHeight - GeneralGroupTop - Margin}, "General"},
    {K::Label, "Label5", RowLabel(0), "Name:", "GeneralGroup"},
    {K::Edit, "NameEdit", RowControl(0, WideControlWidth), nullptr, "GeneralGroup"},
    {K::Label, "Label6", RowLabel(1), "Blend:", "GeneralGroup"},
    {K::ComboBox, "BlendBox", RowControl(1, BoxWidth), nullptr, "GeneralGroup"},
    {K::Label, "Label7", RowLabel(2), "Opacity:", "GeneralGroup"},
    {K::TrackBarEdit, "OpacityEdit", RowControl(2, WideControlWidth), nullptr, "GeneralGroup"},
    {K::Label, "Label8", RowLabel(3), "Color:", "GeneralGroup"},
    {K::ComboBox, "ColorBox", RowControl(3, BoxWidth), nullptr, "GeneralGroup"},
};
// clang-format on

// clang-format off
constexpr TFormControl LayerGroupPropertiesControls[] = {
    {K::GroupBox, "GeneralGroup", {Margin, Margin - 4, PropertiesGroupWidth, GroupRowTop(2) - 2}, "General"},
    {K::Label, "Label1", {LabelLeft, 20}, "Name:", "GeneralGroup"},
    {K::Edit, "NameEdit", {ControlLeft, 20, WideControlWidth}, nullptr, "GeneralGroup"},
    {K::Label, "Label2", {LabelLeft, 20 + RowSpacing}, "Color:", "GeneralGroup"},
    {K::ComboBox, "ColorBox", {ControlLeft, 20 + RowSpacing, BoxWidth}, nullptr, "GeneralGroup"},
};
// clang-format on

void AddItems(QComboBox* Box, const std::vector<const char*>& Items) {
  // Item texts are read as UTF-8.
  for (const char* item : Items) Box->addItem(QString::fromUtf8(item));
}

}  // namespace

TLayerPropertiesForm::TLayerPropertiesForm(std::shared_ptr<ILocalization> Localization,
                                           std::shared_ptr<IDocuments> Documents,
                                           std::shared_ptr<IPreferences> Preferences)
    : TCommandDialogForm("LayerPropertiesForm", "Layer Properties", PropertiesWidth, PropertiesHeight,
                         std::move(Localization)) {
  // The names passed to Get below must match the names in LayerPropertiesControls, or the lookup
  // cannot find the control.
  const TFormControls controls = Build(LayerPropertiesControls);
  FXPosEdit = controls.Get<TQDLComboTrackBar>("XPosEdit");
  FYPosEdit = controls.Get<TQDLComboTrackBar>("YPosEdit");
  FXPosUnitBox = controls.Get<TQDLComboBox>("XPosUnitBox");
  FYPosUnitBox = controls.Get<TQDLComboBox>("YPosUnitBox");
  FNameEdit = controls.Get<TQDLEdit>("NameEdit");
  FBlendBox = controls.Get<TQDLComboBox>("BlendBox");
  FOpacityEdit = controls.Get<TQDLTrackBarEdit>("OpacityEdit");
  FColorBox = controls.Get<TQDLComboBox>("ColorBox");
  auto* widthLabel = controls.Get<TQDLLabel>("WidthLabel");
  auto* heightLabel = controls.Get<TQDLLabel>("HeightLabel");
  const auto label = [&](const char* Name) -> QWidget* { return controls.Get<TQDLLabel>(Name); };
  for (TQDLComboTrackBar* edit : {FXPosEdit, FYPosEdit}) {
    // ±9999 with 4 decimals suits non-pixel units; ShowPosition later sets the decimals for the
    // chosen unit.
    edit->SetRange(-9999, 9999);
    edit->SetDecimals(4);
  }
  // Items are added before ShowLayer sets indices, so setCurrentIndex has entries to select.
  AddItems(FBlendBox, BlendBoxItems());
  AddItems(FColorBox, ColorBoxItems());
  FOpacityEdit->SetMinValue(0);
  FOpacityEdit->SetMaxValue(100);
  FinishSetup();

  // Without an active document, FLayer stays null and FDocumentDpi keeps its default; the form
  // still opens, with empty fields.
  TDocumentData* data = DataOf(Documents ? Documents->GetActive() : nullptr);
  if (data) {
    FDocumentDpi = data->Dpi();
    FLayer = data->Layer()->Active();
  }
  // Filled before the handlers below are attached, and under its own guard as well.
  ShowLayer(Preferences, *widthLabel, *heightLabel);
  FXPosEdit->OnChange = [this](TQDLComboTrackBar*) { PosEditChange(); };
  FYPosEdit->OnChange = [this](TQDLComboTrackBar*) { PosEditChange(); };
  for (TQDLComboBox* box : {FXPosUnitBox, FYPosUnitBox})
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
      if (FUpdateCount != 0) return;
      const TUpdateGuard guard(FUpdateCount);
      FXPosUnitBox->setCurrentIndex(box->currentIndex());
      FYPosUnitBox->setCurrentIndex(box->currentIndex());
      ShowPosition();
    });
  // Labels pair with controls by list position.
  ArrangeControlsEx({label("Label1"), label("Label2"), label("Label3"), label("Label4")},
                    {FXPosEdit, FYPosEdit, heightLabel, widthLabel}, 3);
  // Done after arranging, so the unit boxes follow the edits' final places.
  PlaceRightOf(FXPosEdit, FXPosUnitBox);
  PlaceRightOf(FYPosEdit, FYPosUnitBox);
  ArrangeControlsEx({label("Label5"), label("Label6"), label("Label7"), label("Label8")},
                    {FNameEdit, FBlendBox, FOpacityEdit, FColorBox}, 3);
}

void TLayerPropertiesForm::ShowLayer(const std::shared_ptr<IPreferences>& Preferences, QLabel& WidthLabel,
                                     QLabel& HeightLabel) {
  const TUpdateGuard guard(FUpdateCount);
  // With no preferences the unit is Pixel, and an unknown unit name also falls back to Pixel.
  const std::string unitName =
      Preferences ? Preferences->GetValueAs<std::string>(TPreferencesEntry::DefaultUnit, "Pixel") : "Pixel";
  const TMeasurementUnit unit = EnumFromNameDef<TMeasurementUnit>(unitName, TMeasurementUnit::Pixel);
  // Width and height are shown only for a layer with pixel content; otherwise the labels stay as
  // built.
  if (FLayer && FLayer->Pixel()) {
    const auto text = [&](int32_t Pixels) {
      // In pixels a width of 640 reads "640 pixels"; other units get two decimals and the
      // translated unit name.
      if (unit == TMeasurementUnit::Pixel) return Format("%d %s", Pixels, _("pixels").c_str());
      return FixedText(PixelsToMeasurementUnit(float(Pixels), float(FDocumentDpi), unit), 2) + " " +
             _(GetMeasurementUnitName(unit));
    };
    WidthLabel.setText(QString::fromStdString(text(FLayer->Pixel()->Width())));
    HeightLabel.setText(QString::fromStdString(text(FLayer->Pixel()->Height())));
  }
  // Both unit boxes start on the preferred unit.
  FXPosUnitBox->setCurrentIndex(MeasurementUnitToIndex(unit));
  FYPosUnitBox->setCurrentIndex(MeasurementUnitToIndex(unit));
  if (FLayer) {
    const TFloatRect location = FLayer->Location();
    // The position is kept in whole pixels, rounded by RoundEven; the edits only show it
    // converted, so switching units does not pile up conversion error.
    FLayerPosition = TPoint{RoundEven(location.Left), RoundEven(location.Top)};
    FNameEdit->setText(QString::fromStdString(FLayer->Name()));
    FBlendBox->setCurrentIndex(BlendBoxIndex(FLayer->BlendMode()));
    FOpacityEdit->SetValue(FLayer->Opacity());
    FColorBox->setCurrentIndex(ColorBoxIndex(FLayer->Color()));
  }
  ShowPosition();
}

void TLayerPropertiesForm::ShowPosition() {
  const TUpdateGuard guard(FUpdateCount);
  // The X box's unit drives both edits; the unit handler keeps the Y box on the same index.
  const TMeasurementUnit unit = IndexToMeasurementUnit(FXPosUnitBox->currentIndex());
  for (auto [edit, pixels] : {std::pair{FXPosEdit, FLayerPosition.X}, std::pair{FYPosEdit, FLayerPosition.Y}}) {
    // Pixels are shown without decimals, other units with 4.
    edit->SetDecimals(unit == TMeasurementUnit::Pixel ? 0 : 4);
    edit->SetValue(PixelsToMeasurementUnit(float(pixels), float(FDocumentDpi), unit));
  }
}

void TLayerPropertiesForm::PosEditChange() {
  // Ignored while the form fills the edits itself.
  if (FUpdateCount != 0) return;
  const TMeasurementUnit unit = IndexToMeasurementUnit(FXPosUnitBox->currentIndex());
  // Both edits are read back into pixels with the X box's unit.
  FLayerPosition = TPoint{MeasurementUnitToPixels(unit, float(FXPosEdit->Value()), float(FDocumentDpi)),
                          MeasurementUnitToPixels(unit, float(FYPosEdit->Value()), float(FDocumentDpi))};
  // Refills the edits from the pixel position just stored.
  ShowPosition();
}

std::unique_ptr<TCommandParameter> TLayerPropertiesForm::GetParameter() {
  // Opacity is clamped to 0–100 before narrowing to uint8_t, so 130 becomes 100 instead of
  // wrapping.
  return std::make_unique<TSetLayerPropertiesCommandParameter>(
      FLayer, FNameEdit->text().toStdString(), ColorBoxColor(FColorBox->currentIndex()), FLayerPosition,
      uint8_t(std::clamp(FOpacityEdit->Value(), 0, 100)), BlendBoxMode(FBlendBox->currentIndex()));
}

// --- Group properties ---

TLayerGroupPropertiesForm::TLayerGroupPropertiesForm(std::shared_ptr<ILocalization> Localization,
                                                     std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("LayerGroupPropertiesForm", "Layer Group Properties", PropertiesWidth, 97,
                         std::move(Localization)) {
  // The group form shows only a name and a colour.
  const TFormControls controls = Build(LayerGroupPropertiesControls);
  FNameEdit = controls.Get<TQDLEdit>("NameEdit");
  FColorBox = controls.Get<TQDLComboBox>("ColorBox");
  AddItems(FColorBox, ColorBoxItems());
  FinishSetup();
  // FLayer stays null without an active document, and the fields stay empty.
  if (TDocumentData* data = DataOf(Documents ? Documents->GetActive() : nullptr)) FLayer = data->Layer()->Active();
  if (FLayer) {
    FNameEdit->setText(QString::fromStdString(FLayer->Name()));
    FColorBox->setCurrentIndex(ColorBoxIndex(FLayer->Color()));
  }
  ArrangeControlsEx({controls.Find("Label1"), controls.Find("Label2")}, {FNameEdit, FColorBox}, 3);
}

std::unique_ptr<TCommandParameter> TLayerGroupPropertiesForm::GetParameter() {
  // The group parameter takes the layer's index, and carries no position, opacity or blend.
  return std::make_unique<TSetLayerPropertiesCommandParameter>(LayerIndexOf(FLayer), FNameEdit->text().toStdString(),
                                                               ColorBoxColor(FColorBox->currentIndex()));
}

// --- New layer, new group, layer from background ---

namespace {

constexpr int NewLayerWidth = 492, NewLayerRowWidth = ButtonLeft(NewLayerWidth) - 2 * Margin;
// New-layer rows are not inside a group box, so their places include Margin.
constexpr int NewLayerLabelLeft = Margin + LabelLeft, NewLayerControlLeft = Margin + ControlLeft;

// clang-format off
constexpr TFormControl NewLayerNameRow[] = {
    {K::Label, "Label1", {NewLayerLabelLeft, Margin}, "Name:"},
    {K::Edit, "NameEdit", {NewLayerControlLeft, Margin, NewLayerRowWidth - ControlLeft}},
};
// clang-format on
// A pixel layer's blending, in the second row.
// clang-format off
constexpr TFormControl NewLayerBlendRow[] = {
    {K::Label, "Label2", {NewLayerLabelLeft, Margin + RowSpacing}, "Blend:"},
    {K::ComboBox, "BlendBox", {NewLayerControlLeft, Margin + RowSpacing, 130}},
    {K::Label, "Label4", {NewLayerControlLeft + 140, Margin + RowSpacing}, "Opacity:"},
    {K::ComboTrackBar, "OpacityEdit", {NewLayerControlLeft + 200, Margin + RowSpacing, 80}},
};
// clang-format on

}  // namespace

// Kind picks the form's name, caption and height; the group form is lower (67 against 96) because
// it has no blend row.
TNewLayerForm::TNewLayerForm(TKind Kind, std::shared_ptr<ILocalization> Localization,
                             std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm(Kind == TKind::Pixel   ? "NewPixelLayerForm"
                         : Kind == TKind::Group ? "NewGroupLayerForm"
                                                : "BackgroundToLayerForm",
                         Kind == TKind::Pixel   ? "New Layer"
                         : Kind == TKind::Group ? "New Layer Group"
                                                : "Layer from Background",
                         NewLayerWidth, Kind == TKind::Group ? 67 : 96, std::move(Localization)),
      FKind(Kind) {
  const TFormControls name = Build(NewLayerNameRow);
  FNameEdit = name.Get<TQDLEdit>("NameEdit");
  std::vector<QWidget*> labels{name.Find("Label1")}, controls{FNameEdit};
  int top = Margin + RowSpacing;
  // The blend row exists only for pixel and background kinds. For groups FBlendBox and
  // FOpacityEdit stay null, and GetParameter never reads them then.
  if (Kind != TKind::Group) {
    const TFormControls blend = Build(NewLayerBlendRow);
    FBlendBox = blend.Get<TQDLComboBox>("BlendBox");
    AddItems(FBlendBox, BlendBoxItems());
    FOpacityEdit = blend.Get<TQDLComboTrackBar>("OpacityEdit");
    FOpacityEdit->SetRange(0, 100);
    FOpacityEdit->SetDecimals(0);
    FOpacityEdit->SetValue(100);
    // The opacity label is tied to the opacity edit, and it is left out of the arranged labels
    // because the table fixes its place.
    blend.Get<TQDLLabel>("Label4")->SetScrubControl(FOpacityEdit);
    labels.push_back(blend.Find("Label2"));
    controls.push_back(FBlendBox);
    // The colour row moves one row down when the blend row is present.
    top += RowSpacing;
  }
  // clang-format off
  const TFormControl colorRow[] = {{TFormControlKind::Label, "Label3", {NewLayerLabelLeft, top}, "Color:"},
                                   {TFormControlKind::ComboBox, "ColorBox", {NewLayerControlLeft, top, 130}}};
  // The colour row's table is local because its top depends on the kind.
  const TFormControls color = Build(colorRow);
  FColorBox = color.Get<TQDLComboBox>("ColorBox");
  AddItems(FColorBox, ColorBoxItems());
  labels.push_back(color.Find("Label3"));
  controls.push_back(FColorBox);
  FinishSetup();
  // Kept for the background conversion, which targets this document.
  FDocument = Documents ? Documents->GetActive() : nullptr;
  {
    const TUpdateGuard guard(FUpdateCount);
    if (TDocumentData* data = DataOf(FDocument)) {
      const bool group = Kind == TKind::Group;
      const char* source = group ? "Group %d" : "Layer %d";
      // Counts layers of the kind being made: with two pixel layers, the default name is "Layer
      // 3".
      const int32_t count = group ? data->Statistics()->GroupLayerCount() : data->Statistics()->PixelLayerCount();
      FNameEdit->setText(QString::fromStdString(FormatTranslated(_(source), source, count + 1)));
    }
  }
  ArrangeControlsEx(labels, controls, Kind == TKind::FromBackground ? 1 : 3);
}

std::unique_ptr<TCommandParameter> TNewLayerForm::GetParameter() {
  const std::string name = FNameEdit->text().toStdString();
  const TLayerColor color = ColorBoxColor(FColorBox->currentIndex());
  // Groups return before the opacity and blend controls are touched, passing opacity 0 and the
  // Custom blend.
  if (FKind == TKind::Group)
    return std::make_unique<TNewLayerCommandParameter>(TLayerStyle::Group, name, 0, TTesselBlendMode::Custom, color);
  // Rounded from the edit's value to a whole percent.
  const uint8_t opacity = uint8_t(RoundEven(FOpacityEdit->Value()));
  const TTesselBlendMode blend = BlendBoxMode(FBlendBox->currentIndex());
  if (FKind == TKind::FromBackground)
    return std::make_unique<TBackgroundToLayerCommandParameter>(FDocument.get(), name, opacity, blend, color);
  return std::make_unique<TNewLayerCommandParameter>(TLayerStyle::Pixel, name, opacity, blend, color);
}

// --- Duplicate layer ---

namespace {

constexpr int DuplicateWidth = 422, DuplicateRowWidth = ButtonLeft(DuplicateWidth) - 2 * Margin;
// The destination group starts 4 pixels below the two name rows.
constexpr int DuplicateGroupTop = Margin + 2 * RowSpacing + 4;

constexpr TFormControl DuplicateLayerControls[] = {
    {K::Label, "Label1", {Margin + LabelLeft, Margin}, "Duplicate:"},
    {K::FixedLabel, "OriginalNameLabel", {Margin + ControlLeft, Margin, DuplicateRowWidth - ControlLeft}},
    {K::Label, "Label2", {Margin + LabelLeft, Margin + RowSpacing}, "As:"},
    {K::Edit, "NewNameEdit", {Margin + ControlLeft, Margin + RowSpacing, DuplicateRowWidth - ControlLeft}},
    {K::GroupBox, "GroupBox1", {Margin, DuplicateGroupTop, DuplicateRowWidth, GroupRowTop(2) - 4}, "Destination"},
    {K::Label, "Label3", RowLabel(0), "Document:", "GroupBox1"},
    {K::ComboBox, "TargetDocumentBox", RowControl(0, DuplicateRowWidth - ControlLeft - 10), nullptr, "GroupBox1"},
    {K::Label, "Label4", RowLabel(1), "Name:", "GroupBox1"},
    {K::Edit, "TargetNameEdit", RowControl(1, DuplicateRowWidth - ControlLeft - 10), nullptr, "GroupBox1"},
};

}  // namespace

TDuplicateLayerForm::TDuplicateLayerForm(std::shared_ptr<ILocalization> Localization,
                                         std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("DuplicateLayerForm", "Duplicate Layer", DuplicateWidth, 159, std::move(Localization)) {
  // The names passed to Get must match DuplicateLayerControls.
  const TFormControls controls = Build(DuplicateLayerControls);
  auto* original = controls.Get<TQDLLabel>("OriginalNameLabel");
  FLabel2 = controls.Get<TQDLLabel>("Label2");
  FLabel4 = controls.Get<TQDLLabel>("Label4");
  FNewNameEdit = controls.Get<TQDLEdit>("NewNameEdit");
  FTargetDocumentBox = controls.Get<TQDLComboBox>("TargetDocumentBox");
  FTargetNameEdit = controls.Get<TQDLEdit>("TargetNameEdit");
  FinishSetup();
  {
    const TUpdateGuard guard(FUpdateCount);
    const std::shared_ptr<IDocument> active = Documents ? Documents->GetActive() : nullptr;
    if (TDocumentData* data = DataOf(active)) {
      FLayer = data->Layer()->Active();
      // -2 stands for the active document itself, always the first entry.
      FTargetDocuments.push_back(-2);
      FTargetDocumentBox->addItem(QString::fromStdString(ExtractFileName(data->FileName())));
      // Each other document with data adds its ID, so FTargetDocuments stays parallel to the box
      // items.
      for (const std::shared_ptr<IDocument>& document : Documents->GetAll()) {
        if (!document || document->ID() == active->ID() || !document->Data()) continue;
        FTargetDocuments.push_back(document->ID());
        FTargetDocumentBox->addItem(QString::fromStdString(ExtractFileName(document->Data()->FileName())));
      }
    }
    // -1 stands for "New", always last. With no active document it is the only entry; with two
    // other documents of IDs 7 and 9 the list reads -2, 7, 9, -1.
    FTargetDocuments.push_back(-1);
    FTargetDocumentBox->addItem(QString::fromStdString(_("New")));
    original->setText(FLayer ? QString::fromStdString(FLayer->Name()) : QString());
    FNewNameEdit->setText(QString::fromStdString(CopyName()));
    FTargetDocumentBox->setCurrentIndex(0);
    FTargetNameEdit->setText(QString::fromStdString(UntitledName()));
  }
  // Connected after the guarded fill, so setting index 0 above triggered nothing.
  connect(FTargetDocumentBox, &QComboBox::currentIndexChanged, this, [this] { TargetDocumentBoxChange(); });
  ArrangeControlsEx({controls.Find("Label1"), FLabel2}, {original, FNewNameEdit}, 1);
  ArrangeControlsEx({controls.Find("Label3"), FLabel4}, {FTargetDocumentBox, FTargetNameEdit}, 1);
  // Called once here to set the initial enabled states.
  TargetDocumentBoxChange();
}

std::string TDuplicateLayerForm::CopyName() const {
  constexpr const char* source = "%s Copy";
  // A layer named "Background" gives "Background Copy"; without a layer the base name is empty.
  return FormatTranslated(_(source), source, FLayer ? FLayer->Name() : std::string());
}

std::string TDuplicateLayerForm::UntitledName() const {
  constexpr const char* source = "Untitled %d";
  // Numbers the next untitled document from TDocumentData::NewCount.
  return FormatTranslated(_(source), source, TDocumentData::NewCount() + 1);
}

void TDuplicateLayerForm::TargetDocumentBoxChange() {
  if (FUpdateCount != 0) return;
  // "New" is the last item. Choosing it enables the target name and disables the copy name.
  const bool toNew = FTargetDocumentBox->currentIndex() == FTargetDocumentBox->count() - 1;
  FLabel2->setEnabled(!toNew);
  FNewNameEdit->setEnabled(!toNew);
  FLabel4->setEnabled(toNew);
  FTargetNameEdit->setEnabled(toNew);
}

std::unique_ptr<TCommandParameter> TDuplicateLayerForm::GetParameter() {
  const int index = FTargetDocumentBox->currentIndex();
  // An index outside the list, such as -1 for no selection, counts as a new document.
  const int32_t target = index >= 0 && index < int(FTargetDocuments.size()) ? FTargetDocuments[size_t(index)] : -1;
  // A new document takes its name from the target name edit, any other target from the copy name
  // edit; both go through MakeValidFileName.
  std::string name = MakeValidFileName((target == -1 ? FTargetNameEdit : FNewNameEdit)->text().toStdString());
  // A name that is empty after cleaning falls back to the default for its target.
  if (name.empty()) name = target == -1 ? UntitledName() : CopyName();
  return std::make_unique<TDuplicateLayerCommandParameter>(FLayer, name, target);
}

// --- Lock grouped layers ---

namespace {

constexpr TFormControl LockGroupedControls[] = {
    {K::Label, "Label1", {Margin + LabelLeft, Margin + 8}, "Lock:"},
    {K::CheckBox, "PositionBox", {Margin + 60, Margin + 8, 110}, "Position"},
    {K::CheckBox, "TransparencyBox", {Margin + 60, Margin + 36, 130}, "Transparency"},
    {K::CheckBox, "AllBox", {Margin + 200, Margin + 8, 80}, "All"},
};

}  // namespace

TLockGroupedLayerForm::TLockGroupedLayerForm(std::shared_ptr<ILocalization> Localization,
                                             std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("LockGroupedLayerForm", "Lock all Layers in Group", 400, 97, std::move(Localization)),
      FDocuments(std::move(Documents)) {
  const TFormControls controls = Build(LockGroupedControls);
  FPositionBox = controls.Get<TQDLCheckBox>("PositionBox");
  FTransparencyBox = controls.Get<TQDLCheckBox>("TransparencyBox");
  FAllBox = controls.Get<TQDLCheckBox>("AllBox");
  FinishSetup();
  // While All is checked the parts are implied: shown disabled, their marks kept.
  connect(FAllBox, &QCheckBox::toggled, this, [this](bool All) {
    FPositionBox->setEnabled(!All);
    FTransparencyBox->setEnabled(!All);
  });
}

std::unique_ptr<TCommandParameter> TLockGroupedLayerForm::GetParameter() {
  TLayerLocking locking;
  // Each checked box adds its flag. The part boxes still add theirs while All is checked, since
  // their marks are kept.
  if (FPositionBox->isChecked()) locking = locking | TLayerLocking{TLayerLock::Position};
  if (FTransparencyBox->isChecked()) locking = locking | TLayerLocking{TLayerLock::Transparency};
  if (FAllBox->isChecked()) locking = locking | TLayerLocking{TLayerLock::All};
  // The document active at confirmation time, which is null when there is none.
  const std::shared_ptr<IDocument> document = FDocuments ? FDocuments->GetActive() : nullptr;
  return std::make_unique<TLockGroupedLayerCommandParameter>(document.get(), locking);
}

// --- Fill ---

namespace {

constexpr int FillWidth = 422, FillGroupWidth = ButtonLeft(FillWidth) - 2 * Margin;

// GetParameter's switch reads the contents items by position (0, 1, 3, 4); "Black" at 2 falls to
// the default branch.
constexpr TFormControl FillControls[] = {
    {K::GroupBox, "GroupBox1", {Margin, Margin, FillGroupWidth, 83}, "Contents"},
    {K::Label, "Label1", RowLabel(0), "Use:", "GroupBox1"},
    {K::ComboBox, "ContentsBox", RowControl(0, 180),
     "Foreground color\nBackground color\nBlack\n50% gray\nWhite\nGradient", "GroupBox1"},
    {K::ComboBox, "GradientBox", {ControlLeft, 46, 180}, nullptr, "GroupBox1"},
    {K::CheckBox, "ImpastoBox", {ControlLeft, 52, 150}, "Impasto", "GroupBox1"},
    {K::GroupBox, "GroupBox2", {Margin, 99, FillGroupWidth, 83}, "Blending"},
    {K::Label, "Label2", RowLabel(0), "Opacity:", "GroupBox2"},
    {K::TrackBarEdit, "OpacityEdit", RowControl(0, FillGroupWidth - ControlLeft - 10), nullptr, "GroupBox2"},
    {K::CheckBox, "PreserveOpacityBox", {ControlLeft, 52, 200}, "Preserve transparency", "GroupBox2"},
};

}  // namespace

TFillLayerForm::TFillLayerForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                               std::shared_ptr<IColors> Colors, std::shared_ptr<IGradientLibrary> Gradients,
                               std::shared_ptr<IPresetPreview> Previews)
    : TCommandDialogForm("FillLayerForm", "Fill", FillWidth, ClientHeight, std::move(Localization)),
      FDocuments(std::move(Documents)),
      FColors(std::move(Colors)) {
  const TFormControls controls = Build(FillControls);
  FContentsGroup = controls.Get<TQDLGroupBox>("GroupBox1");
  FContentsBox = controls.Get<TQDLComboBox>("ContentsBox");
  FGradientBox = controls.Get<TQDLComboBox>("GradientBox");
  FImpastoBox = controls.Get<TQDLCheckBox>("ImpastoBox");
  FBlendingGroup = controls.Get<TQDLGroupBox>("GroupBox2");
  FOpacityEdit = controls.Get<TQDLTrackBarEdit>("OpacityEdit");
  FPreserveOpacityBox = controls.Get<TQDLCheckBox>("PreserveOpacityBox");
  FContentsBox->setMaxVisibleItems(11);
  // Matches the 64×16 previews built in FillGradientBox.
  FGradientBox->setIconSize(QSize(64, 16));
  FOpacityEdit->SetMinValue(0);
  FOpacityEdit->SetMaxValue(100);
  FOpacityEdit->SetValue(100);
  FinishSetup();
  ArrangeControlsEx({controls.Find("Label1")}, {FContentsBox, FImpastoBox}, 3);
  ArrangeControlsEx({controls.Find("Label2")}, {FOpacityEdit}, 3);
  {
    const TUpdateGuard guard(FUpdateCount);
    // Filled under the guard, so selecting the active gradient triggers no handler.
    FillGradientBox(*Gradients, *Previews);
  }
  // Called once, with the guard released, to lay out for the initial contents choice; the handler
  // is connected only afterwards.
  ContentsBoxChange();
  connect(FContentsBox, &QComboBox::currentIndexChanged, this, [this] { ContentsBoxChange(); });
}

void TFillLayerForm::FillGradientBox(IGradientLibrary& Gradients, IPresetPreview& Previews) {
  const TPreviewSettings settings =
      TPreviewSettings::CreateSized({64, 16}, {TPreviewFlag::Icon, TPreviewFlag::Defaults});
  for (const auto& item : Gradients.Items()) {
    // Null items are skipped before the push, so FGradients stays parallel to the box items.
    if (!item) continue;
    FGradients.push_back(item->Id());
    const std::string name = FLocalization ? FLocalization->TranslatePreset(item->GetName()) : item->GetName();
    QIcon icon;
    // A gradient without a preview still gets an item, with an empty icon.
    if (const std::unique_ptr<TBitmapSurface> surface = Previews.GetGradientPreview(item->Id(), settings))
      icon = QIcon(QPixmap::fromImage(ImageOfSurface(*surface)));
    FGradientBox->addItem(icon, QString::fromStdString(name));
  }
  const auto active = std::find(FGradients.begin(), FGradients.end(), Gradients.GetActiveItem());
  // Selects the library's active gradient if listed, else the first, else -1 when the list is
  // empty.
  FGradientBox->setCurrentIndex(active == FGradients.end() ? (FGradients.empty() ? -1 : 0)
                                                           : int(active - FGradients.begin()));
}

void TFillLayerForm::ContentsBoxChange() {
  if (FUpdateCount > 0) return;
  const bool gradient = FContentsBox->currentIndex() == GradientItem;
  FGradientBox->setVisible(gradient);
  // The gradient box row adds 26 pixels: the group grows from 83 to 109, Impasto moves from 52 to
  // 78, and the blending group moves from 99 to 125.
  FContentsGroup->resize(FContentsGroup->width(), gradient ? 109 : 83);
  FImpastoBox->move(FImpastoBox->x(), gradient ? 78 : 52);
  FBlendingGroup->move(FBlendingGroup->x(), gradient ? 125 : 99);
  // The fixed size is applied again, so the dialog follows the taller or shorter layout.
  FClientHeight = gradient ? ClientHeightGradient : ClientHeight;
  setFixedSize(FClientWidth, FClientHeight);
}

TGUID TFillLayerForm::Gradient() const {
  const int index = FGradientBox->currentIndex();
  // No selection, or an index outside the list, gives a default-constructed TGUID.
  return index >= 0 && size_t(index) < FGradients.size() ? FGradients[size_t(index)] : TGUID{};
}

std::unique_ptr<TCommandParameter> TFillLayerForm::GetParameter() {
  const TColorRGB8 foreground = FColors->GetForegroundColor();
  const TColorRGB8 background = FColors->GetBackgroundColor();
  const auto opacity = uint8_t(std::clamp(FOpacityEdit->Value(), 0, 100));
  TDocumentData* data = DataOf(FDocuments ? FDocuments->GetActive() : nullptr);
  // The layer is null when no document is active.
  const TPixelLayer* layer = data ? data->Layer()->Active() : nullptr;
  if (FContentsBox->currentIndex() == GradientItem)
    return std::make_unique<TFillLayerCommandParameter>(layer, Gradient(), foreground, background, opacity,
                                                        FPreserveOpacityBox->isChecked(), FImpastoBox->isChecked());
  // Starts black, which serves "Black" at index 2 and any index not listed.
  TColorRGB8 color{0, 0, 0};
  switch (FContentsBox->currentIndex()) {
    case 0: color = foreground; break;
    case 1: color = background; break;
    // 127 on each channel for "50% gray".
    case 3: color = TColorRGB8{127, 127, 127}; break;
    case 4: color = TColorRGB8{255, 255, 255}; break;
    default: break;
  }
  return std::make_unique<TFillLayerCommandParameter>(layer, color, opacity, FPreserveOpacityBox->isChecked(),
                                                      FImpastoBox->isChecked());
}

}  // namespace velvorin

// clang-format on
