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
#include "ui/palettes/LayerTables.h"
#include "ui/palettes/interfaces/Colors.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/PresetPreview.h"

namespace velvorin {

using namespace DialogMetrics;

namespace {


TDocumentData* DataOf(const std::shared_ptr<IDocument>& Document) { return Document ? Document->Data() : nullptr; }

TQDLComboBox* FilledBox(QWidget* Parent, const char* Name, const std::vector<const char*>& Items) {
  auto* box = new TQDLComboBox(Parent);
  box->setObjectName(QString::fromLatin1(Name));
  for (const char* item : Items) box->addItem(QString::fromUtf8(item));
  return box;
}

template <class T>
T* At(T* Control, int X, int Y, int Width) {
  Control->setGeometry(X, Y, Width, RowHeight);
  return Control;
}

// A preview picture (B, G, R, A rows) as an image.
QImage ImageOfSurface(const TBitmapSurface& Surface) {
  QImage image(Surface.Width, Surface.Height, QImage::Format_ARGB32);
  for (int32_t y = 0; y < Surface.Height; ++y)
    std::copy_n(Surface.Scanline(y), size_t(Surface.Width) * 4, image.scanLine(y));
  return image;
}

TQDLLabel* LabelAt(QWidget* Parent, const char* Name, const char* Text, int X, int Y) {
  auto* label = new TQDLLabel(QString::fromUtf8(Text), Parent);
  label->setObjectName(QString::fromLatin1(Name));
  label->setGeometry(X, Y, 60, RowHeight);
  label->SetAutoWidth(true);
  return label;
}

}  // namespace

// The boxes read the layers palette's tables; the dialogs' differences are kept here:
// an index without item reads as Blend, and a colour outside the tags is "Custom".
const std::vector<const char*>& BlendBoxItems() {
  static const std::vector<const char*> items = [] {
    std::vector<const char*> texts;
    for (const std::string& name : LayerBlendModeNames()) texts.push_back(name.c_str());
    return texts;
  }();
  return items;
}

int BlendBoxIndex(TTesselBlendMode Mode) { return BlendModeToIndex(Mode); }

TTesselBlendMode BlendBoxMode(int Index) { return Index < 0 ? TTesselBlendMode::Blend : IndexToBlendMode(Index); }

const std::vector<const char*>& ColorBoxItems() {
  static const std::vector<const char*> items = [] {
    std::vector<const char*> texts;
    for (const std::string& name : LayerColorNames()) texts.push_back(name.c_str());
    texts.push_back("Custom");
    return texts;
  }();
  return items;
}

int ColorBoxIndex(const TLayerColor& Color) {
  const int tag = LayerColorToIndex(Color);
  return tag >= 0 ? tag : int(LayerColorNames().size());
}

TLayerColor ColorBoxColor(int Index) { return IndexToLayerColor(Index); }

// --- Layer properties ---

TLayerPropertiesForm::TLayerPropertiesForm(std::shared_ptr<ILocalization> Localization,
                                           std::shared_ptr<IDocuments> Documents,
                                           std::shared_ptr<IPreferences> Preferences)
    : TCommandDialogForm("LayerPropertiesForm", "Layer Properties", 400, 301, std::move(Localization)) {
  const int width = ButtonLeft(400) - 2 * Margin;
  auto* position = Place(new TQDLGroupBox(QStringLiteral("Position"), this), "PositionGroup", Margin, Margin, width,
                         22 + 4 * RowSpacing - 4);
  TQDLLabel* label1 = LabelAt(position, "Label1", "X:", LabelLeft, 22);
  FXPosEdit = At(new TQDLComboTrackBar(position), ControlLeft, 22, 96);
  FXPosEdit->setObjectName(QStringLiteral("XPosEdit"));
  FXPosUnitBox = At(FilledBox(position, "XPosUnitBox", {"pixels", "inches", "cm", "mm"}), ControlLeft + 102, 22, 84);
  TQDLLabel* label2 = LabelAt(position, "Label2", "Y:", LabelLeft, 22 + RowSpacing);
  FYPosEdit = At(new TQDLComboTrackBar(position), ControlLeft, 22 + RowSpacing, 96);
  FYPosEdit->setObjectName(QStringLiteral("YPosEdit"));
  FYPosUnitBox =
      At(FilledBox(position, "YPosUnitBox", {"pixels", "inches", "cm", "mm"}), ControlLeft + 102, 22 + RowSpacing, 84);
  TQDLLabel* label3 = LabelAt(position, "Label3", "Width:", LabelLeft, 22 + 2 * RowSpacing);
  auto* widthLabel = At(new TQDLLabel(position), ControlLeft, 22 + 2 * RowSpacing, 160);
  widthLabel->setObjectName(QStringLiteral("WidthLabel"));
  TQDLLabel* label4 = LabelAt(position, "Label4", "Height:", LabelLeft, 22 + 3 * RowSpacing);
  auto* heightLabel = At(new TQDLLabel(position), ControlLeft, 22 + 3 * RowSpacing, 160);
  heightLabel->setObjectName(QStringLiteral("HeightLabel"));
  for (TQDLComboTrackBar* edit : {FXPosEdit, FYPosEdit}) {
    edit->SetRange(-9999, 9999);
    edit->SetDecimals(4);
  }
  const int generalTop = position->geometry().bottom() + 8;
  auto* general = Place(new TQDLGroupBox(QStringLiteral("General"), this), "GeneralGroup", Margin, generalTop, width,
                        301 - generalTop - Margin);
  TQDLLabel* label5 = LabelAt(general, "Label5", "Name:", LabelLeft, 22);
  FNameEdit = At(new TQDLEdit(general), ControlLeft, 22, width - ControlLeft - 10);
  FNameEdit->setObjectName(QStringLiteral("NameEdit"));
  TQDLLabel* label6 = LabelAt(general, "Label6", "Blend:", LabelLeft, 22 + RowSpacing);
  FBlendBox = At(FilledBox(general, "BlendBox", BlendBoxItems()), ControlLeft, 22 + RowSpacing, 160);
  TQDLLabel* label7 = LabelAt(general, "Label7", "Opacity:", LabelLeft, 22 + 2 * RowSpacing);
  FOpacityEdit = At(new TQDLTrackBarEdit(general), ControlLeft, 22 + 2 * RowSpacing, width - ControlLeft - 10);
  FOpacityEdit->setObjectName(QStringLiteral("OpacityEdit"));
  FOpacityEdit->SetMinValue(0);
  FOpacityEdit->SetMaxValue(100);
  TQDLLabel* label8 = LabelAt(general, "Label8", "Color:", LabelLeft, 22 + 3 * RowSpacing);
  FColorBox = At(FilledBox(general, "ColorBox", ColorBoxItems()), ControlLeft, 22 + 3 * RowSpacing, 160);
  FinishSetup();

  TDocumentData* data = DataOf(Documents ? Documents->GetActive() : nullptr);
  if (data) {
    FDocumentDpi = data->Dpi();
    FLayer = data->Layer()->Active();
  }
  {
    const TUpdateGuard guard(FUpdateCount);
    const std::string unitName =
        Preferences ? Preferences->GetValueAs<std::string>(TPreferencesEntry::DefaultUnit, "Pixel") : "Pixel";
    const TMeasurementUnit unit = EnumFromNameDef<TMeasurementUnit>(unitName, TMeasurementUnit::Pixel);
    if (FLayer && FLayer->Pixel()) {
      const auto text = [&](int32_t Pixels) {
        if (unit == TMeasurementUnit::Pixel) return Format("%d %s", Pixels, _("pixels").c_str());
        return FixedText(PixelsToMeasurementUnit(float(Pixels), float(FDocumentDpi), unit), 2) + " " +
               _(GetMeasurementUnitName(unit));
      };
      widthLabel->setText(QString::fromStdString(text(FLayer->Pixel()->Width())));
      heightLabel->setText(QString::fromStdString(text(FLayer->Pixel()->Height())));
    }
    FXPosUnitBox->setCurrentIndex(MeasurementUnitToIndex(unit));
    FYPosUnitBox->setCurrentIndex(MeasurementUnitToIndex(unit));
    if (FLayer) {
      const TFloatRect location = FLayer->Location();
      FLayerPosition = TPoint{RoundEven(location.Left), RoundEven(location.Top)};
      FNameEdit->setText(QString::fromStdString(FLayer->Name()));
      FBlendBox->setCurrentIndex(BlendBoxIndex(FLayer->BlendMode()));
      FOpacityEdit->SetValue(FLayer->Opacity());
      FColorBox->setCurrentIndex(ColorBoxIndex(FLayer->Color()));
    }
    ShowPosition();
  }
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
  ArrangeControlsEx({label1, label2, label3, label4}, {FXPosEdit, FYPosEdit, heightLabel, widthLabel}, 3);
  PlaceRightOf(FXPosEdit, FXPosUnitBox);
  PlaceRightOf(FYPosEdit, FYPosUnitBox);
  ArrangeControlsEx({label5, label6, label7, label8}, {FNameEdit, FBlendBox, FOpacityEdit, FColorBox}, 3);
}

void TLayerPropertiesForm::ShowPosition() {
  const TUpdateGuard guard(FUpdateCount);
  const TMeasurementUnit unit = IndexToMeasurementUnit(FXPosUnitBox->currentIndex());
  for (auto [edit, pixels] : {std::pair{FXPosEdit, FLayerPosition.X}, std::pair{FYPosEdit, FLayerPosition.Y}}) {
    edit->SetDecimals(unit == TMeasurementUnit::Pixel ? 0 : 4);
    edit->SetValue(PixelsToMeasurementUnit(float(pixels), float(FDocumentDpi), unit));
  }
}

void TLayerPropertiesForm::PosEditChange() {
  if (FUpdateCount != 0) return;
  const TMeasurementUnit unit = IndexToMeasurementUnit(FXPosUnitBox->currentIndex());
  FLayerPosition = TPoint{MeasurementUnitToPixels(unit, float(FXPosEdit->Value()), float(FDocumentDpi)),
                          MeasurementUnitToPixels(unit, float(FYPosEdit->Value()), float(FDocumentDpi))};
  ShowPosition();
}

std::unique_ptr<TCommandParameter> TLayerPropertiesForm::GetParameter() {
  return std::make_unique<TSetLayerPropertiesCommandParameter>(
      FLayer, FNameEdit->text().toStdString(), ColorBoxColor(FColorBox->currentIndex()), FLayerPosition,
      uint8_t(std::clamp(FOpacityEdit->Value(), 0, 100)), BlendBoxMode(FBlendBox->currentIndex()));
}

// --- Group properties ---

TLayerGroupPropertiesForm::TLayerGroupPropertiesForm(std::shared_ptr<ILocalization> Localization,
                                                     std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("LayerGroupPropertiesForm", "Layer Group Properties", 400, 97, std::move(Localization)) {
  const int width = ButtonLeft(400) - 2 * Margin;
  auto* general = Place(new TQDLGroupBox(QStringLiteral("General"), this), "GeneralGroup", Margin, Margin - 4, width,
                        22 + 2 * RowSpacing - 2);
  TQDLLabel* label1 = LabelAt(general, "Label1", "Name:", LabelLeft, 20);
  FNameEdit = At(new TQDLEdit(general), ControlLeft, 20, width - ControlLeft - 10);
  FNameEdit->setObjectName(QStringLiteral("NameEdit"));
  TQDLLabel* label2 = LabelAt(general, "Label2", "Color:", LabelLeft, 20 + RowSpacing);
  FColorBox = At(FilledBox(general, "ColorBox", ColorBoxItems()), ControlLeft, 20 + RowSpacing, 160);
  FinishSetup();
  if (TDocumentData* data = DataOf(Documents ? Documents->GetActive() : nullptr)) FLayer = data->Layer()->Active();
  if (FLayer) {
    FNameEdit->setText(QString::fromStdString(FLayer->Name()));
    FColorBox->setCurrentIndex(ColorBoxIndex(FLayer->Color()));
  }
  ArrangeControlsEx({label1, label2}, {FNameEdit, FColorBox}, 3);
}

std::unique_ptr<TCommandParameter> TLayerGroupPropertiesForm::GetParameter() {
  return std::make_unique<TSetLayerPropertiesCommandParameter>(LayerIndexOf(FLayer), FNameEdit->text().toStdString(),
                                                               ColorBoxColor(FColorBox->currentIndex()));
}

// --- New layer, new group, layer from background ---

TNewLayerForm::TNewLayerForm(TKind Kind, std::shared_ptr<ILocalization> Localization,
                             std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm(Kind == TKind::Pixel   ? "NewPixelLayerForm"
                         : Kind == TKind::Group ? "NewGroupLayerForm"
                                                : "BackgroundToLayerForm",
                         Kind == TKind::Pixel   ? "New Layer"
                         : Kind == TKind::Group ? "New Layer Group"
                                                : "Layer from Background",
                         492, Kind == TKind::Group ? 67 : 96, std::move(Localization)),
      FKind(Kind) {
  const int width = ButtonLeft(492) - 2 * Margin;
  TQDLLabel* label1 = AddLabel("Label1", "Name:", Margin + LabelLeft, Margin);
  FNameEdit = Place(new TQDLEdit(this), "NameEdit", Margin + ControlLeft, Margin, width - ControlLeft);
  std::vector<QWidget*> labels{label1}, controls{FNameEdit};
  int top = Margin + RowSpacing;
  if (Kind != TKind::Group) {
    TQDLLabel* label2 = AddLabel("Label2", "Blend:", Margin + LabelLeft, top);
    FBlendBox = Place(FilledBox(this, "BlendBox", BlendBoxItems()), "BlendBox", Margin + ControlLeft, top, 130);
    TQDLLabel* label4 = AddLabel("Label4", "Opacity:", Margin + ControlLeft + 140, top);
    FOpacityEdit = Place(new TQDLComboTrackBar(this), "OpacityEdit", Margin + ControlLeft + 200, top, 80);
    FOpacityEdit->SetRange(0, 100);
    FOpacityEdit->SetDecimals(0);
    FOpacityEdit->SetValue(100);
    label4->SetScrubControl(FOpacityEdit);
    labels.push_back(label2);
    controls.push_back(FBlendBox);
    top += RowSpacing;
  }
  TQDLLabel* label3 = AddLabel("Label3", "Color:", Margin + LabelLeft, top);
  FColorBox = Place(FilledBox(this, "ColorBox", ColorBoxItems()), "ColorBox", Margin + ControlLeft, top, 130);
  labels.push_back(label3);
  controls.push_back(FColorBox);
  FinishSetup();
  FDocument = Documents ? Documents->GetActive() : nullptr;
  {
    const TUpdateGuard guard(FUpdateCount);
    if (TDocumentData* data = DataOf(FDocument)) {
      const bool group = Kind == TKind::Group;
      const char* source = group ? "Group %d" : "Layer %d";
      const int32_t count = group ? data->Statistics()->GroupLayerCount() : data->Statistics()->PixelLayerCount();
      FNameEdit->setText(QString::fromStdString(FormatTranslated(_(source), source, count + 1)));
    }
  }
  ArrangeControlsEx(labels, controls, Kind == TKind::FromBackground ? 1 : 3);
}

std::unique_ptr<TCommandParameter> TNewLayerForm::GetParameter() {
  const std::string name = FNameEdit->text().toStdString();
  const TLayerColor color = ColorBoxColor(FColorBox->currentIndex());
  if (FKind == TKind::Group)
    return std::make_unique<TNewLayerCommandParameter>(TLayerStyle::Group, name, 0, TTesselBlendMode::Custom, color);
  const uint8_t opacity = uint8_t(RoundEven(FOpacityEdit->Value()));
  const TTesselBlendMode blend = BlendBoxMode(FBlendBox->currentIndex());
  if (FKind == TKind::FromBackground)
    return std::make_unique<TBackgroundToLayerCommandParameter>(FDocument.get(), name, opacity, blend, color);
  return std::make_unique<TNewLayerCommandParameter>(TLayerStyle::Pixel, name, opacity, blend, color);
}

// --- Duplicate layer ---

TDuplicateLayerForm::TDuplicateLayerForm(std::shared_ptr<ILocalization> Localization,
                                         std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("DuplicateLayerForm", "Duplicate Layer", 422, 159, std::move(Localization)) {
  const int width = ButtonLeft(422) - 2 * Margin;
  TQDLLabel* label1 = AddLabel("Label1", "Duplicate:", Margin + LabelLeft, Margin);
  auto* original = Place(new TQDLLabel(this), "OriginalNameLabel", Margin + ControlLeft, Margin, width - ControlLeft);
  TQDLLabel* label2 = AddLabel("Label2", "As:", Margin + LabelLeft, Margin + RowSpacing);
  FLabel2 = label2;
  FNewNameEdit = Place(new TQDLEdit(this), "NewNameEdit", Margin + ControlLeft, Margin + RowSpacing, width - ControlLeft);
  auto* group = Place(new TQDLGroupBox(QStringLiteral("Destination"), this), "GroupBox1", Margin,
                      Margin + 2 * RowSpacing + 4, width, 22 + 2 * RowSpacing - 4);
  TQDLLabel* label3 = LabelAt(group, "Label3", "Document:", LabelLeft, 22);
  FTargetDocumentBox = At(new TQDLComboBox(group), ControlLeft, 22, width - ControlLeft - 10);
  FTargetDocumentBox->setObjectName(QStringLiteral("TargetDocumentBox"));
  TQDLLabel* label4 = LabelAt(group, "Label4", "Name:", LabelLeft, 22 + RowSpacing);
  FLabel4 = label4;
  FTargetNameEdit = At(new TQDLEdit(group), ControlLeft, 22 + RowSpacing, width - ControlLeft - 10);
  FTargetNameEdit->setObjectName(QStringLiteral("TargetNameEdit"));
  FinishSetup();
  {
    const TUpdateGuard guard(FUpdateCount);
    const std::shared_ptr<IDocument> active = Documents ? Documents->GetActive() : nullptr;
    if (TDocumentData* data = DataOf(active)) {
      FLayer = data->Layer()->Active();
      FTargetDocuments.push_back(-2);
      FTargetDocumentBox->addItem(QString::fromStdString(ExtractFileName(data->FileName())));
      for (const std::shared_ptr<IDocument>& document : Documents->GetAll()) {
        if (!document || document->ID() == active->ID() || !document->Data()) continue;
        FTargetDocuments.push_back(document->ID());
        FTargetDocumentBox->addItem(QString::fromStdString(ExtractFileName(document->Data()->FileName())));
      }
    }
    FTargetDocuments.push_back(-1);
    FTargetDocumentBox->addItem(QString::fromStdString(_("New")));
    original->setText(FLayer ? QString::fromStdString(FLayer->Name()) : QString());
    FNewNameEdit->setText(QString::fromStdString(CopyName()));
    FTargetDocumentBox->setCurrentIndex(0);
    FTargetNameEdit->setText(QString::fromStdString(UntitledName()));
  }
  connect(FTargetDocumentBox, &QComboBox::currentIndexChanged, this, [this] { TargetDocumentBoxChange(); });
  ArrangeControlsEx({label1, label2}, {original, FNewNameEdit}, 1);
  ArrangeControlsEx({label3, label4}, {FTargetDocumentBox, FTargetNameEdit}, 1);
  TargetDocumentBoxChange();
}

std::string TDuplicateLayerForm::CopyName() const {
  constexpr const char* source = "%s Copy";
  return FormatTranslated(_(source), source, FLayer ? FLayer->Name() : std::string());
}

std::string TDuplicateLayerForm::UntitledName() const {
  constexpr const char* source = "Untitled %d";
  return FormatTranslated(_(source), source, TDocumentData::NewCount() + 1);
}

void TDuplicateLayerForm::TargetDocumentBoxChange() {
  if (FUpdateCount != 0) return;
  const bool toNew = FTargetDocumentBox->currentIndex() == FTargetDocumentBox->count() - 1;
  FLabel2->setEnabled(!toNew);
  FNewNameEdit->setEnabled(!toNew);
  FLabel4->setEnabled(toNew);
  FTargetNameEdit->setEnabled(toNew);
}

std::unique_ptr<TCommandParameter> TDuplicateLayerForm::GetParameter() {
  const int index = FTargetDocumentBox->currentIndex();
  const int32_t target = index >= 0 && index < int(FTargetDocuments.size()) ? FTargetDocuments[size_t(index)] : -1;
  std::string name = MakeValidFileName((target == -1 ? FTargetNameEdit : FNewNameEdit)->text().toStdString());
  if (name.empty()) name = target == -1 ? UntitledName() : CopyName();
  return std::make_unique<TDuplicateLayerCommandParameter>(FLayer, name, target);
}

// --- Lock grouped layers ---

TLockGroupedLayerForm::TLockGroupedLayerForm(std::shared_ptr<ILocalization> Localization,
                                             std::shared_ptr<IDocuments> Documents)
    : TCommandDialogForm("LockGroupedLayerForm", "Lock all Layers in Group", 400, 97, std::move(Localization)),
      FDocuments(std::move(Documents)) {
  AddLabel("Label1", "Lock:", Margin + LabelLeft, Margin + 8);
  FPositionBox = Place(new TQDLCheckBox(QStringLiteral("Position"), this), "PositionBox", Margin + 60, Margin + 8, 110);
  FTransparencyBox =
      Place(new TQDLCheckBox(QStringLiteral("Transparency"), this), "TransparencyBox", Margin + 60, Margin + 36, 130);
  FAllBox = Place(new TQDLCheckBox(QStringLiteral("All"), this), "AllBox", Margin + 200, Margin + 8, 80);
  FinishSetup();
  // While All is checked the parts are implied: shown disabled, their marks kept.
  connect(FAllBox, &QCheckBox::toggled, this, [this](bool All) {
    FPositionBox->setEnabled(!All);
    FTransparencyBox->setEnabled(!All);
  });
}

std::unique_ptr<TCommandParameter> TLockGroupedLayerForm::GetParameter() {
  TLayerLocking locking;
  if (FPositionBox->isChecked()) locking = locking | TLayerLocking{TLayerLock::Position};
  if (FTransparencyBox->isChecked()) locking = locking | TLayerLocking{TLayerLock::Transparency};
  if (FAllBox->isChecked()) locking = locking | TLayerLocking{TLayerLock::All};
  const std::shared_ptr<IDocument> document = FDocuments ? FDocuments->GetActive() : nullptr;
  return std::make_unique<TLockGroupedLayerCommandParameter>(document.get(), locking);
}

// --- Fill ---

TFillLayerForm::TFillLayerForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                               std::shared_ptr<IColors> Colors, std::shared_ptr<IGradientLibrary> Gradients,
                               std::shared_ptr<IPresetPreview> Previews)
    : TCommandDialogForm("FillLayerForm", "Fill", 422, ClientHeight, std::move(Localization)),
      FDocuments(std::move(Documents)),
      FColors(std::move(Colors)) {
  const int width = ButtonLeft(422) - 2 * Margin;
  FContentsGroup = Place(new TQDLGroupBox(QStringLiteral("Contents"), this), "GroupBox1", Margin, Margin, width, 83);
  TQDLLabel* label1 = LabelAt(FContentsGroup, "Label1", "Use:", LabelLeft, 22);
  FContentsBox = At(FilledBox(FContentsGroup, "ContentsBox",
                              {"Foreground color", "Background color", "Black", "50% gray", "White", "Gradient"}),
                    ControlLeft, 22, 180);
  FContentsBox->setMaxVisibleItems(11);
  FGradientBox = At(new TQDLComboBox(FContentsGroup), ControlLeft, 46, 180);
  FGradientBox->setObjectName(QStringLiteral("GradientBox"));
  FGradientBox->setIconSize(QSize(64, 16));
  FImpastoBox = At(new TQDLCheckBox(QStringLiteral("Impasto"), FContentsGroup), ControlLeft, 52, 150);
  FImpastoBox->setObjectName(QStringLiteral("ImpastoBox"));
  FBlendingGroup = Place(new TQDLGroupBox(QStringLiteral("Blending"), this), "GroupBox2", Margin, 99, width, 83);
  TQDLLabel* label2 = LabelAt(FBlendingGroup, "Label2", "Opacity:", LabelLeft, 22);
  FOpacityEdit = At(new TQDLTrackBarEdit(FBlendingGroup), ControlLeft, 22, width - ControlLeft - 10);
  FOpacityEdit->setObjectName(QStringLiteral("OpacityEdit"));
  FOpacityEdit->SetMinValue(0);
  FOpacityEdit->SetMaxValue(100);
  FOpacityEdit->SetValue(100);
  FPreserveOpacityBox =
      At(new TQDLCheckBox(QStringLiteral("Preserve transparency"), FBlendingGroup), ControlLeft, 52, 200);
  FPreserveOpacityBox->setObjectName(QStringLiteral("PreserveOpacityBox"));
  FinishSetup();
  ArrangeControlsEx({label1}, {FContentsBox, FImpastoBox}, 3);
  ArrangeControlsEx({label2}, {FOpacityEdit}, 3);
  {
    const TUpdateGuard guard(FUpdateCount);
    FillGradientBox(*Gradients, *Previews);
  }
  ContentsBoxChange();
  connect(FContentsBox, &QComboBox::currentIndexChanged, this, [this] { ContentsBoxChange(); });
}

void TFillLayerForm::FillGradientBox(IGradientLibrary& Gradients, IPresetPreview& Previews) {
  const TPreviewSettings settings =
      TPreviewSettings::CreateSized({64, 16}, {TPreviewFlag::Icon, TPreviewFlag::Defaults});
  for (const auto& item : Gradients.Items()) {
    if (!item) continue;
    FGradients.push_back(item->Id());
    const std::string name = FLocalization ? FLocalization->TranslatePreset(item->GetName()) : item->GetName();
    QIcon icon;
    if (const std::unique_ptr<TBitmapSurface> surface = Previews.GetGradientPreview(item->Id(), settings))
      icon = QIcon(QPixmap::fromImage(ImageOfSurface(*surface)));
    FGradientBox->addItem(icon, QString::fromStdString(name));
  }
  const auto active = std::find(FGradients.begin(), FGradients.end(), Gradients.GetActiveItem());
  FGradientBox->setCurrentIndex(active == FGradients.end() ? (FGradients.empty() ? -1 : 0)
                                                           : int(active - FGradients.begin()));
}

void TFillLayerForm::ContentsBoxChange() {
  if (FUpdateCount > 0) return;
  const bool gradient = FContentsBox->currentIndex() == GradientItem;
  FGradientBox->setVisible(gradient);
  FContentsGroup->resize(FContentsGroup->width(), gradient ? 109 : 83);
  FImpastoBox->move(FImpastoBox->x(), gradient ? 78 : 52);
  FBlendingGroup->move(FBlendingGroup->x(), gradient ? 125 : 99);
  FClientHeight = gradient ? ClientHeightGradient : ClientHeight;
  setFixedSize(FClientWidth, FClientHeight);
}

TGUID TFillLayerForm::Gradient() const {
  const int index = FGradientBox->currentIndex();
  return index >= 0 && size_t(index) < FGradients.size() ? FGradients[size_t(index)] : TGUID{};
}

std::unique_ptr<TCommandParameter> TFillLayerForm::GetParameter() {
  const TColorRGB8 foreground = FColors->GetForegroundColor();
  const TColorRGB8 background = FColors->GetBackgroundColor();
  const auto opacity = uint8_t(std::clamp(FOpacityEdit->Value(), 0, 100));
  TDocumentData* data = DataOf(FDocuments ? FDocuments->GetActive() : nullptr);
  const TPixelLayer* layer = data ? data->Layer()->Active() : nullptr;
  if (FContentsBox->currentIndex() == GradientItem)
    return std::make_unique<TFillLayerCommandParameter>(layer, Gradient(), foreground, background, opacity,
                                                        FPreserveOpacityBox->isChecked(), FImpastoBox->isChecked());
  TColorRGB8 color{0, 0, 0};
  switch (FContentsBox->currentIndex()) {
    case 0: color = foreground; break;
    case 1: color = background; break;
    case 3: color = TColorRGB8{127, 127, 127}; break;
    case 4: color = TColorRGB8{255, 255, 255}; break;
    default: break;
  }
  return std::make_unique<TFillLayerCommandParameter>(layer, color, opacity, FPreserveOpacityBox->isChecked(),
                                                      FImpastoBox->isChecked());
}

}  // namespace velvorin
