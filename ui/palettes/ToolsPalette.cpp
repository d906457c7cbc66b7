/*
 * Builds the tools bar: a column of tool buttons, the colour selector and up to four preset boxes
 * (paper, captured brush, image stamp, gradient), at a fixed size. Buttons reflect the tool
 * registry's active tool and set it when clicked; the colour selector and the preset boxes are
 * bound to the colours and the preset libraries. Every write from the bar happens inside
 * TOwnWritesScope, and the library messages that come back while Updating() holds are ignored or
 * redrawn only. AddPresetBoxes has to run before the constructor subscribes, because it fills
 * FPresetMessages with the messages the boxes depend on.
 */
#include "ui/palettes/ToolsPalette.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/ui/SvgImageList.h"
#include "platform/AsciiText.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/ColorsHistory.h"
#include "presets/interfaces/PaperLibrary.h"
#include "presets/interfaces/Presets.h"
#include "services/Log.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/StartupShutdown.h"
#include "ui/controls/ColorSelector.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/controls/TextureComboBox.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/dialogs/interfaces/KeyboardShortcutsEditor.h"
#include "workspace/interfaces/Documents.h"
#include "ui/palettes/PresetBoxes.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

// One row per button from top to bottom: object name, index into the shared tool images, tool and
// fallback hint. The image index does not follow row order: Shape uses 9 and Gradient 8.
const std::vector<TToolButtonInfo>& ToolButtons() {
  using T = TToolName;
  static const std::vector<TToolButtonInfo> buttons{
      {"BrushToolBtn", 0, T::Brush, "Brush tool"},
      {"MoveToolBtn", 1, T::Move, "Move tool"},
      {"SelectionToolBtn", 2, T::Selection, "Shape Selection tool"},
      {"MagicWandToolBtn", 3, T::MagicWand, "Magic Wand tool"},
      {"LassoToolBtn", 4, T::Lasso, "Lasso tool"},
      {"CropToolBtn", 5, T::Crop, "Crop tool"},
      {"PerspectiveGridToolBtn", 6, T::PerspectiveGrid, "Perspective Grid tool"},
      {"TextToolBtn", 7, T::Text, "Text tool"},
      {"ShapeToolBtn", 9, T::Shape, "Shape tool"},
      {"GradientToolBtn", 8, T::Gradient, "Gradient tool"},
      {"EraserToolBtn", 10, T::Eraser, "Eraser tool"},
      {"StampToolBtn", 11, T::Stamp, "Stamp tool"},
      {"DropperToolBtn", 12, T::Dropper, "Dropper tool"},
      {"PaintBucketToolBtn", 13, T::PaintBucket, "Paint Bucket tool"},
      {"ZoomToolBtn", 14, T::Zoom, "Zoom tool"},
      {"HandToolBtn", 15, T::Hand, "Hand tool"},
      {"RotateViewToolBtn", 16, T::RotateView, "Rotate View tool"}};
  return buttons;
}

TToolsFrame::TToolsFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("tools"), QStringLiteral("Tools"), TQDLDockFrameStyle::ToolBar) {
  FTools = Service<ITools>();
  FColors = Service<IColors>();
  FDocuments = Service<IDocuments>();
  auto* column = new QVBoxLayout(this);
  // 17 buttons, the colours and four boxes fill the bar to its last pixel.
  column->setContentsMargins(3, 2, 3, 0);
  column->setSpacing(0);
  TSharedResources* shared = TSharedResources::Instance();
  // The hints name the tools as the keyboard shortcuts editor does, in the user's language.
  const auto names = Service<IKeyboardShortcutsEditorHelper>();
  for (const TToolButtonInfo& info : ToolButtons()) {
    auto* button = new TQDLTransparentSpeedButton(this);
    button->setObjectName(QString::fromLatin1(info.Name));
    button->setCheckable(true);
    // Pressed states come from the registry's active tool through UpdateToolButtons, not from Qt's
    // exclusive groups.
    button->setAutoExclusive(false);
    button->setFixedSize(30, 24);
    const std::string name = names ? names->GetToolName(info.Tool) : std::string();
    // The untranslated hint is used when there is no shortcuts helper or it returns an empty name
    // or "---".
    button->setToolTip(name.empty() || name == "---" ? Tr(info.Hint) : QString::fromStdString(name));
    if (shared) button->setIcon(shared->ToolImages->Icon(info.Image));
    const TToolName tool = info.Tool;
    // A click does not press the button by itself; SetActiveTool asks the registry, which then
    // decides.
    connect(button, &QToolButton::clicked, this, [this, tool] { SetActiveTool(tool); });
    FButtons[tool] = button;
    column->addWidget(button, 0, Qt::AlignHCenter);
  }
  column->addSpacing(8);
  FColorSelector = new TQDLColorSelector(this);
  FColorSelector->setObjectName(QStringLiteral("ColorSelector"));
  FColorSelector->setFixedSize(32, 32);
  column->addWidget(FColorSelector, 0, Qt::AlignHCenter);
  // The selector may write colours only when the frame is neither updating its own controls nor
  // blocked.
  FSelectorBinding = std::make_unique<TColorSelectorBinding>(FColorSelector, FColors, Service<IColorsHistory>(),
                                                             Service<IColorDialog>(),
                                                             [this] { return !Updating() && !Blocked(); });
  AddPresetBoxes(column);
  column->addStretch(1);
  // The bar cannot be resized.
  SetMinSize(QPoint(ToolBarWidth, 558));
  SetMaxSize(QPoint(ToolBarWidth, 558));
  resize(ToolBarWidth, 558);

  TLiveFrame<TToolsFrame>::Frame = this;
  std::vector<TMessageClass> messages{MessageClassOf<TToolsActiveChangedMessage>(), MessageClassOf<TColorsColorChanged>(),
                                      MessageClassOf<TColorsActiveChanged>(), MessageClassOf<TColorsCloneModeChanged>(),
                                      MessageClassOf<TStartupShutdownTaskExecutedMessage>()};
  // The preset messages are known only after AddPresetBoxes, which is why boxes are added before
  // this subscription.
  messages.insert(messages.end(), FPresetMessages.begin(), FPresetMessages.end());
  Subscribe(messages, [this](const void*, const TMessage& Message) { Listen(Message); });
  // The initial state is read once here; SessionInit reads it again later.
  UpdateToolButtons();
  UpdateColors();
  UpdatePresets();
}

// Dispatches on the message's dynamic type, and each reaction goes through HandOver.
void TToolsFrame::Listen(const TMessage& Message) {
  const auto& type = typeid(Message);
  if (type == typeid(TToolsActiveChangedMessage)) {
    HandOver([this] {
      // The pointer and the status bar follow the new tool.
      if (const auto document = FDocuments ? FDocuments->GetActive() : nullptr) {
        document->Update(WholeDocumentArea, TDocumentUpdateOption::Cursor);
        document->Update(WholeDocumentArea, TDocumentUpdateOption::StatusBar);
      }
      UpdateToolButtons();
    });
  } else if (type == typeid(TStartupShutdownTaskExecutedMessage)) {
    // Of the startup and shutdown tasks, only SessionInit refreshes the buttons, colours and
    // boxes.
    if (static_cast<const TStartupShutdownTaskExecutedMessage&>(Message).Value() == TStartupShutdownTask::SessionInit)
      HandOver([this] {
        UpdateToolButtons();
        UpdateColors();
        UpdatePresets();
      });
  } else if (std::find(FPresetMessages.begin(), FPresetMessages.end(), MessageClassOf(Message)) !=
             FPresetMessages.end()) {
    // A brush variant change counts only when its presets changed; other variant changes cannot
    // change the captured brush shown.
    if (const auto* variant = dynamic_cast<const TBrushVariantChangedMessage*>(&Message);
        variant && variant->ValueB() != TBrushVariantChangedContent::Presets)
      return;
    // A choice made in one of the boxes comes back while the guard is raised.
    if (!Updating()) HandOver([this] { UpdatePresets(); });
  } else {
    // The subscribed messages left over are the three colour messages.
    HandOver([this] { UpdateColors(); });
  }
}

namespace {

// Name is the box's object name, Kind and Selector choose the preset kind and selector entry, and
// TopMargin is the space above the box.
struct TBoxInfo {
  const char* Name;
  TCustomPaletteAction Kind;
  TPresetManagerSelector Selector;
  int TopMargin;
};
// From top to bottom.
constexpr TBoxInfo BoxInfos[] = {
    {"TextureBox", TCustomPaletteAction::SelectPaper, TPresetManagerSelector::Paper, 8},
    {"CapturedBox", TCustomPaletteAction::SelectCaptured, TPresetManagerSelector::Captured, 4},
    {"ImagestampBox", TCustomPaletteAction::SelectImagestamp, TPresetManagerSelector::Imagestamp, 4},
    {"GradientBox", TCustomPaletteAction::SelectGradient, TPresetManagerSelector::Gradient, 4},
};
// Indexes into the shared button images: the menu button glyph and the texture box's scale,
// contrast and brightness glyphs.
constexpr int MenuImage = 16;
constexpr int ScaleImage = 77, ContrastImage = 78, BrightnessImage = 79;

// The captured brush the active brush variant paints with: its stored one, else the
// library's brush of the stored name, else the library's active one. Everything else
// is the captured kind's own.
class TVariantCapturedKind : public TPresetKind {
 public:
  TVariantCapturedKind(std::unique_ptr<TPresetKind> Inner, std::shared_ptr<IBrushLibrary> Brushes,
                       std::shared_ptr<ICapturedLibrary> Captured)
      : FInner(std::move(Inner)), FBrushes(std::move(Brushes)), FCaptured(std::move(Captured)) {}
  std::vector<TPresetEntry> Entries() override { return FInner->Entries(); }
  std::string Caption(const TGUID& Id) override { return FInner->Caption(Id); }
  std::unique_ptr<TBitmapSurface> Preview(const TGUID& Id, const TPreviewSettings& Settings) override {
    return FInner->Preview(Id, Settings);
  }
  void SetActive(const TGUID& Id) override { FInner->SetActive(Id); }
  TMessageClass ActiveChanged() const override { return FInner->ActiveChanged(); }
  // If the active variant has a captured identifier the library holds, that is used; if not, its
  // stored name is compared with each item's name through SameAsciiText; if still none matches,
  // the library's active item is used. Without an active variant the inner kind decides.
  TGUID GetActive() override {
    const auto variant = FBrushes->GetVariant(FBrushes->GetActiveVariant());
    if (!variant) return FInner->GetActive();
    const TBrushVariantPresets presets = variant->GetPresets();
    if (FCaptured->GetItem(presets.CapturedId)) return presets.CapturedId;
    if (!presets.CapturedName.empty())
      for (const auto& item : FCaptured->Items())
        if (item && SameAsciiText(item->GetName(), presets.CapturedName)) return item->Id();
    return FCaptured->GetActiveItem();
  }

 private:
  std::unique_ptr<TPresetKind> FInner;
  std::shared_ptr<IBrushLibrary> FBrushes;
  std::shared_ptr<ICapturedLibrary> FCaptured;
};

// The paper's grey values tiled over Size, as the texture box shows them.
QImage PaperImage(const TPaintCoreBuffer& Paper, QSize Size) {
  return TiledGrainImage(static_cast<const uint8_t*>(Paper.Data), Paper.Width, Paper.Height, Paper.RowBytes(), Paper.Bpp,
                         Size);
}

}  // namespace

void TToolsFrame::AddPresetBoxes(QBoxLayout* Column) {
  const auto presets = Service<IPresets>();
  FPapers = presets->Paper();
  const auto preview = Service<IPresetPreview>();
  const auto localization = Service<ILocalization>();
  const auto selectors = Service<IPresetManagerSelectorHelper>();
  TSharedResources* shared = TSharedResources::Instance();
  // Refused while the frame writes its own controls or is blocked; accepted writes run in
  // TOwnWritesScope, so the messages they cause do not redraw the boxes.
  const auto guardedWrite = [this](const std::function<void()>& Write) {
    if (Updating() || Blocked()) return;
    TOwnWritesScope update(this);
    Write();
  };
  for (const TBoxInfo& info : BoxInfos) {
    auto kind = TPresetKind::Create(info.Kind, presets, preview, localization);
    // A kind that cannot be made gets no box, and PresetBox then finds nothing under its name.
    if (!kind) continue;
    // The captured box is wrapped only when both the brush and the captured libraries exist;
    // otherwise it shows the captured library's own active item.
    if (info.Selector == TPresetManagerSelector::Captured && presets->Brushes() && presets->Captured()) {
      kind = std::make_unique<TVariantCapturedKind>(std::move(kind), presets->Brushes(), presets->Captured());
      // Another brush, or new presets of this one, may paint with another captured brush.
      FPresetMessages.push_back(MessageClassOf<TBrushLibraryActiveChangedMessage>());
      FPresetMessages.push_back(MessageClassOf<TBrushVariantChangedMessage>());
    }
    const bool texture = info.Selector == TPresetManagerSelector::Paper;
    // Only the paper box is a texture box, and it is kept in FTextureBox for the value editors.
    TQDLPresetComboBox* box = texture ? FTextureBox = new TQDLTextureComboBox(this) : new TQDLPresetComboBox(this);
    box->setObjectName(QString::fromLatin1(info.Name));
    box->setFixedSize(32, 22);
    box->SetButtonWidth(14);
    box->SetStyle(TQDLPresetViewStyle::List);
    TQDLPresetComboBoxButtonInfo buttons;
    buttons.Visible = {TQDLPresetComboBoxButton::Menu};
    if (shared) {
      buttons.Images = shared->ButtonImages;
      buttons.MenuIndex = MenuImage;
    }
    box->SetButtons(buttons);
    // Each box is redrawn when its kind's active entry changes.
    FPresetMessages.push_back(kind->ActiveChanged());
    // The binding is the box's child object, so it goes away with the box.
    FBoxBindings.push_back(new TPaletteBoxBinding(box, std::move(kind), selectors, info.Selector, guardedWrite));
    FPresetBoxes.push_back(box);
    Column->addSpacing(info.TopMargin);
    Column->addWidget(box, 0, Qt::AlignHCenter);
  }
  if (FTextureBox) BindTextureValues();
}

void TToolsFrame::BindTextureValues() {
  if (TSharedResources* shared = TSharedResources::Instance()) {
    FTextureBox->SetImages(shared->ButtonImages);
    FTextureBox->SetGlyphIndexes(ScaleImage, ContrastImage, BrightnessImage);
  }
  using Log = TLog<TToolsFrame>;
  // The paper scale is a factor and the editor a percentage: 1.25 becomes 125, rounded to the
  // nearest whole number.
  FTextureBox->OnUpdateValues = [this](int& Scale, int& Contrast, int& Brightness, bool& Invert) {
    const auto item = FPapers ? FPapers->GetItem(FPapers->GetActiveItem()) : nullptr;
    if (!item) {
      Log::Error("Invalid update texture values " + PresetViewItemIDToString(FTextureBox->Selected()));
      return;
    }
    Scale = int(std::nearbyint(double(item->GetScale()) * 100.0));
    Contrast = item->GetContrast();
    Brightness = item->GetBrightness();
    Invert = item->GetInvert();
  };
  // Whatever the guard: the user moved an editor.
  FTextureBox->OnValuesChanged = [this](TQDLTextureComboBox* Box) {
    // The reverse of OnUpdateValues: 125 becomes a scale of 1.25.
    if (FPapers)
      FPapers->AdjustActiveItem(float(Box->Scale()) / 100.0f, int16_t(Box->Contrast()), int16_t(Box->Brightness()),
                                Box->Invert());
  };
  FTextureBox->OnGetTexturePreview = [this](TQDLTextureComboBox* Box, QSize Size) {
    // The picture is always the active paper's data tiled to the asked size, whatever item the box
    // has selected.
    const auto item = FPapers ? FPapers->GetItem(FPapers->GetActiveItem()) : nullptr;
    if (!item) {
      Log::Error("Invalid get texture preview " + PresetViewItemIDToString(Box->Selected()));
      return QImage();
    }
    const auto data = item->GetData();
    return data ? PaperImage(*data, Size) : QImage();
  };
}

// Looks a box up by object name and returns the first match, or null if there is none.
TQDLPresetComboBox* TToolsFrame::PresetBox(const QString& Name) const {
  for (TQDLPresetComboBox* box : FPresetBoxes)
    if (box->objectName() == Name) return box;
  return nullptr;
}

void TToolsFrame::UpdatePresets() {
  // ShowActive selects without writing back, and the scope marks these selections as the frame's
  // own.
  TOwnWritesScope update(this);
  for (TPaletteBoxBinding* binding : FBoxBindings) binding->ShowActive();
}

TQDLSpeedButton* TToolsFrame::Button(TToolName Tool) const {
  const auto it = FButtons.find(Tool);
  return it == FButtons.end() ? nullptr : it->second;
}

void TToolsFrame::SetActiveTool(TToolName Tool) {
  // No change while the frame is updating its own controls or without a tool registry.
  if (Updating() || !FTools) return;
  {
    TOwnWritesScope update(this);
    FTools->SetActive(Tool);
  }
  // The registry's message presses the button; a refused change releases it again.
  UpdateToolButtons();
}

// Without an active tool the buttons keep their pressed states.
void TToolsFrame::UpdateToolButtons() {
  const auto active = FTools ? FTools->GetActive() : nullptr;
  if (!active) return;
  TOwnWritesScope update(this);
  // Only the button of the active tool is pressed.
  for (const auto& [tool, button] : FButtons) button->SetIsPressed(tool == active->Name());
}

// Shows the current colours and the clone mode while the scope marks the changes as the frame's
// own.
void TToolsFrame::UpdateColors() {
  TOwnWritesScope update(this);
  FSelectorBinding->Show();
  FSelectorBinding->ShowCloneMode();
}

}  // namespace velvorin
